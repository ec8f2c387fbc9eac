/*
 * Drops a bubble shell on the ground and checks that it bursts at three contacts, leaves the
 * ground whole and is then removed. The bursts are counted in separate ways, by impact lines,
 * explosions made and starts of the sound, and these must agree. Other tests cover a bubble that
 * meets nothing and contacts that arrive after the last burst but before the removal.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_types.h"
#include "platform/render/sprite_animation.h"
#include "shell_world.h"
#include "shells/bubble.h"

using namespace hf;

namespace {

class BubbleTest : public test::ShellWorld {
 protected:
  Bubble* MakeBubble(Vec3 at, int radius = 45) {
    Bubble* b = MakeShell<Bubble>(at, {0, 0}, radius,
                                  [](GameObject* o) { o->AddComponent<SpriteAnimation>()->enabled = false; });
    GameObject* o = b->gameObject();
    o->GetComponent<CircleCollider2D>()->SetMaterial(PhysicsMaterial{0.0f, 1.0f});
    // The tilt of 30 degrees gives the first frame something to undo; without it the check for an
    // upright bubble would pass on its own.
    o->transform().SetRotation(Quat::AngleAxis(30, {0, 0, 1}));
    return b;
  }
};

}  // namespace

TEST_F(BubbleTest, BurstsThreeTimesWithoutACraterAndIsGoneAfterTheThird) {
  DestructibleSprite* ground = MakeGround({0, 0, 0});
  rt.Frame(kDt);
  const long before = SolidPixels(ground);
  Bubble* b = MakeBubble({0, 2, 0});
  Ref<SpriteAnimation> anim(b->gameObject()->GetComponent<SpriteAnimation>());
  Ref<Bubble> bubble(b);

  rt.Frame(kDt);
  EXPECT_NEAR(b->transform()->rotation().EulerZSigned(), 0, 1e-4f);  // upright at the first frame
  EXPECT_EQ(b->healthLeft(), 3);
  EXPECT_FALSE(anim->enabled);

  // Count the "bubble" cue's starts: its position in the clip falls back when it starts again.
  AudioSource* cue = Cue("bubble");
  int starts = 0;
  double last = 0;
  bool wasPlaying = false;
  int frames = 0;
  while (bubble && frames < 600) {
    rt.Frame(kDt);
    ++frames;
    // The first start has no earlier position to fall back from, so a cue that was not playing in
    // the frame before counts as well. The last start is not missed either: the loop tests
    // `bubble` only after the whole body has run for the frame that removed it.
    const bool restarted = cue->isPlaying() && (!wasPlaying || cue->silentPosition() < last);
    starts += restarted;
    wasPlaying = cue->isPlaying();
    last = cue->silentPosition();
    if (!Impacts().empty() && anim) {
      EXPECT_TRUE(anim->enabled);  // started at the first burst
    }
  }
  ASSERT_FALSE(bubble) << "still bouncing after 10 s";
  const auto impacts = Impacts();
  ASSERT_EQ(impacts.size(), 3u);
  for (const auto& e : impacts) {
    EXPECT_EQ(e["shell"], "Bubble");
    EXPECT_EQ(e["ground"], false);
  }
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(explosionsMade, 3);
  EXPECT_EQ(SolidPixels(ground), before);
  EXPECT_LT(frames, 590);  // gone by its third burst, well before its 10 s
}

TEST_F(BubbleTest, ABubbleThatTouchesNothingIsRemovedAfterTenSecondsNotFive) {
  Ref<Bubble> bubble(MakeBubble({0, 0, 0}));
  // 599 frames are 9.98 s, so removal is due at the next frame; the second one allowed covers
  // rounding in the summed frame times.
  rt.RunFrames(599);
  ASSERT_TRUE(bubble);
  const int more = FramesUntilGone(bubble, 5);
  EXPECT_GE(more, 1);
  EXPECT_LE(more, 2);
  EXPECT_TRUE(Impacts().empty());
  EXPECT_EQ(explosionsMade, 0);
}

TEST_F(BubbleTest, ContactsAfterTheThirdBurstInTheSameStepBurstNoMore) {
  // Four contacts begin before the end of the frame that removes it: three bursts, no fourth.
  Bubble* b = MakeBubble({0, 0, 0});
  GameObject* wall = MakeBox("wall", {5, 0, 0}, {1, 1}, "Untagged", "Enemy");
  rt.Frame(kDt);
  Contact touch;
  touch.otherObject = wall;
  touch.points.push_back(Vec2{0, 0});
  // Removal waits for the end of the frame, so `b` can still be called and read after the third
  // burst, and the bubble itself has to ignore the fourth contact. The wall stands 5 units away,
  // so no real contact adds to the count.
  for (int i = 0; i < 4; ++i) b->OnContact(touch);
  EXPECT_EQ(b->healthLeft(), 0);
  EXPECT_EQ(explosionsMade, 3);
  EXPECT_EQ(Impacts().size(), 3u);
  Ref<Bubble> bubble(b);
  rt.Frame(kDt);
  EXPECT_FALSE(bubble);
}
