#include <gtest/gtest.h>

#include <algorithm>

#include "shell_world.h"
#include "shells/bomb.h"

using namespace hf;

namespace {

class BulletImpactTest : public test::ShellWorld {};

}  // namespace

TEST_F(BulletImpactTest, GroundHitCutsACraterAndLeavesAnExplosionScaledByWholeThirties) {
  struct Case {
    int radius;
    float scale;
  };
  // The scale is the radius divided by 30 with the remainder dropped, so 59 gives 1 and 60 gives
  // 2. A radius of 29 gives 0: the explosion is still made, at no size.
  const Case cases[] = {{29, 0}, {30, 1}, {45, 1}, {59, 1}, {60, 2}, {89, 2}, {90, 3}};
  float x = -16;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    // Each radius gets its own ground, 4 units further on, so that no earlier crater takes away
    // from the pixels it should cut.
    x += 4;
    rt.logs().ClearCaptured();
    DestructibleSprite* ground = MakeGround({x, 0, 0});
    rt.Frame(kDt);  // the ground builds its bit image at its first frame
    const long before = SolidPixels(ground);
    Bullet* b = MakeShell<Bullet>({x, 1.2f, 0}, {0, 0}, c.radius);
    b->damage = 17;
    Ref<Bullet> shell(b);
    explosionsMade = 0;

    const int frames = FramesUntilGone(shell, 120);
    ASSERT_GT(frames, 0);
    // Removed at the end of the frame of its impact: the event is that frame's.
    const auto impacts = Impacts();
    ASSERT_EQ(impacts.size(), 1u);
    // The frame count has already moved on when the loop sees the shell gone, hence the one taken
    // off.
    EXPECT_EQ(impacts[0]["frame"].get<long>(), rt.clock().frameCount - 1);
    EXPECT_EQ(impacts[0]["shell"], "Bullet");
    EXPECT_EQ(impacts[0]["ground"], true);
    EXPECT_EQ(impacts[0]["radius"], c.radius);
    EXPECT_NEAR(impacts[0]["x"].get<float>(), x, 0.05f);
    EXPECT_NEAR(impacts[0]["y"].get<float>(), 0.5f, 0.05f);  // the ground's top
    // The crater: about a half disc of the radius cut from the top edge.
    const long cut = before - SolidPixels(ground);
    // The shell bursts at the surface, so the upper half of the disc lies in the air. For radius
    // 45 that leaves about 3181 pixels to cut, give or take 477.
    EXPECT_NEAR(static_cast<double>(cut), 3.14159 * c.radius * c.radius / 2,
                0.15 * 3.14159 * c.radius * c.radius / 2);
    EXPECT_TRUE(Cue("hit")->isPlaying());

    ASSERT_EQ(explosionsMade, 1);
    const auto booms = Explosions();
    ASSERT_EQ(booms.size(), 1u);
    GameObject* boom = booms[0];
    const Vec3 s = boom->transform().localScale();
    EXPECT_EQ(s.x, c.scale);
    EXPECT_EQ(s.y, c.scale);
    EXPECT_EQ(s.z, c.scale);
    EXPECT_EQ(boom->GetComponent<Explosion>()->damage, 17);
    EXPECT_EQ(boom->transform().rotation(), Quat{});
    EXPECT_NEAR(boom->transform().position().x, x, 0.05f);
    // Gone 0.4 s after it was made.
    Ref<GameObject> boomRef(boom);
    // 0.4 s is 24 frames at 60 a second, with one frame allowed either way.
    const int boomFrames = FramesUntilGone(boomRef, 60);
    EXPECT_GE(boomFrames, 23);
    EXPECT_LE(boomFrames, 25);
    Cue("hit")->Stop();
  }
}

TEST_F(BulletImpactTest, HittingATankFirstCutsNoCrater) {
  DestructibleSprite* ground = MakeGround({0, 0, 0});
  // The box is 0.4 high around y 1, so its top at 1.2 lies between the shell at 2 and the ground's
  // top at 0.5.
  MakeBox("Robot", {0, 1, 0}, {1, 0.4f}, "Tank", "Enemy");
  rt.Frame(kDt);
  const long before = SolidPixels(ground);
  Ref<Bullet> shell(MakeShell<Bullet>({0, 2, 0}, {0, 0}));
  ASSERT_GT(FramesUntilGone(shell, 120), 0);
  const auto impacts = Impacts();
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0]["ground"], false);
  EXPECT_NEAR(impacts[0]["y"].get<float>(), 1.2f, 0.05f);  // the tank's top
  EXPECT_EQ(SolidPixels(ground), before);
  const auto booms = Explosions();
  ASSERT_EQ(booms.size(), 1u);
  // Where the shell was: resting on the tank's top.
  EXPECT_NEAR(booms[0]->transform().position().y, 1.3f, 0.1f);
  EXPECT_TRUE(Cue("hit")->isPlaying());
}

TEST_F(BulletImpactTest, AShellThatTouchesNothingGoesQuietlyAfterFiveSeconds) {
  Ref<Bullet> shell(MakeShell<Bullet>({0, 0, 0}, {3, 8}));
  rt.RunFrames(299);  // 4.983 s
  ASSERT_TRUE(shell);
  // Five seconds are up at frame 300, the next one; the second frame allowed covers rounding in
  // the summed times.
  const int more = FramesUntilGone(shell, 10);
  EXPECT_GE(more, 1);
  EXPECT_LE(more, 2);
  EXPECT_TRUE(Impacts().empty());
  EXPECT_EQ(explosionsMade, 0);
  EXPECT_FALSE(Cue("hit")->isPlaying());
}

TEST_F(BulletImpactTest, SeveralContactsInOneStepMakeOneImpact) {
  // Dropped into the gap between two blocks it touches both in the same step.
  MakeBox("left", {-0.55f, 0, 0}, {1, 1}, "Untagged", "Enemy");
  MakeBox("right", {0.55f, 0, 0}, {1, 1}, "Untagged", "Enemy");
  Bullet* b = MakeShell<Bullet>({0, 0.65f, 0}, {0, -3});
  // The gap is only 0.1 wide, so a shell of radius 0.2 cannot fall through. The blocks' upper
  // corners are about 0.16 from its centre at the start, less than its radius, so it meets both at
  // once.
  b->gameObject()->GetComponent<CircleCollider2D>()->SetRadius(0.2f);
  Ref<Bullet> shell(b);
  ASSERT_GT(FramesUntilGone(shell, 60), 0);
  EXPECT_EQ(Impacts().size(), 1u);
  EXPECT_EQ(explosionsMade, 1);
}

TEST_F(BulletImpactTest, BombCutsTwoCratersOnGroundAndOnlyTheShellsCraterOffIt) {
  struct Case {
    const char* what;
    std::string tag, layer;
    std::vector<int> craterRadii;  // in the order of the impact lines
  };
  const Case cases[] = {
      {"ground", "Ground", "Ground", {30, 45}},
      {"ground layer without the tag", "Untagged", "Ground", {45}},
      {"ground tag off the ground layer", "Ground", "Level", {30}},
  };
  float x = -12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 6;
    rt.logs().ClearCaptured();
    explosionsMade = 0;
    DestructibleSprite* ground = MakeGround({x, 0, 0}, 400, 100, c.tag, c.layer);
    rt.Frame(kDt);
    const long before = SolidPixels(ground);
    Bullet* b = MakeShell<Bullet>({x, 1.2f, 0}, {0, 0}, 45);
    b->gameObject()->AddComponent<Bomb>();
    b->shellName = "Bomb";  // as the bomb's template names the Bullet beside its Bomb
    Ref<Bullet> shell(b);
    ASSERT_GT(FramesUntilGone(shell, 120), 0);

    std::vector<int> craters;
    for (const auto& e : Impacts()) {
      EXPECT_EQ(e["shell"], "Bomb");
      if (e["ground"] == true) craters.push_back(e["radius"].get<int>());
    }
    std::sort(craters.begin(), craters.end());
    EXPECT_EQ(craters, c.craterRadii);
    // Two craters at one point cut what the larger one cuts.
    const long cut = before - SolidPixels(ground);
    const int largest = craters.empty() ? 0 : craters.back();
    EXPECT_NEAR(static_cast<double>(cut), 3.14159 * largest * largest / 2,
                0.15 * 3.14159 * largest * largest / 2 + 1);
    EXPECT_EQ(explosionsMade, 1);
  }
}

TEST_F(BulletImpactTest, ShellFiredFromInsideTheGroundStrikesItAtOnce) {
  // A muzzle sunk into a slope: the shell starts 0.3 under the top, flying out and up.
  DestructibleSprite* ground = MakeGround({0, 0, 0});
  rt.Frame(kDt);
  const long before = SolidPixels(ground);
  // One frame moves the shell 0.25 to the left and about 0.07 up, to y 0.27, still below the top
  // at 0.5. A strike noticed only on crossing the surface would come several frames later, or not
  // at all.
  Ref<Bullet> shell(MakeShell<Bullet>({1, 0.2f, 0}, {-15, 4}));
  const int frames = FramesUntilGone(shell, 120);
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames, 2) << "the step it first takes meets the ground";
  const auto impacts = Impacts();
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0]["ground"], true);
  EXPECT_LT(SolidPixels(ground), before) << "and cuts its crater";
}
