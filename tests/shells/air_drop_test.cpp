/*
 * Flies supply planes over the middle of the world and follows the crate each one drops until it
 * rests or is picked up. The fixture's crate template records each crate it builds in `crates`,
 * whose references turn false once a crate is destroyed, so that is how the tests see a pick-up. A
 * buff crate's pick-up runs the listener set in the template, which goes through `Game::instance`
 * to the button labels; the game must therefore exist before a crate meets the tank.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/battle_templates.h"
#include "shell_world.h"
#include "shells/gift.h"
#include "shells/plane.h"

using namespace hf;

namespace {

class AirDropTest : public test::ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    // The function runs again for each crate instantiated, not once at set-up, so it reads
    // `crateType` as it is at that moment. A test that wants another kind of crate has to set
    // `crateType` before the drop.
    crate = MakeTemplate("Crate", [this](Runtime& r) {
      GameObject* o = r.CreateObject("Crate");
      o->AddComponent<Rigidbody2D>();
      o->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
      auto* gift = o->AddComponent<Gift>();
      gift->type = crateType;
      gift->replenishBuff.AddListener([](GameObject*) { Game::instance->ReplenishBuff(); });
      crates.push_back(Ref<GameObject>(o));
      return o;
    });
  }
  Plane* MakePlane(Vec3 at, bool facingLeft) {
    Runtime::BuildScope scope(rt);
    GameObject* o = rt.CreateObject("Plane");
    o->transform().SetPosition(at);
    // Half a turn about the y axis points the plane's own x axis to the left, and the plane flies
    // along that axis.
    if (facingLeft) o->transform().SetRotation(Quat::Euler(0, 180, 0));
    auto* p = o->AddComponent<Plane>();
    p->gift = crate;
    return p;
  }
  // The battle controller with two buff buttons whose labels read `counts`.
  Game* MakeGame(std::vector<std::string> counts) {
    Runtime::BuildScope scope(rt);
    Game* g = rt.CreateObject("Game")->AddComponent<Game>();
    for (const std::string& c : counts) {
      GameObject* b = rt.CreateObject("buff");
      Button* button = b->AddComponent<Button>();
      button->interactable = false;
      rt.CreateObject("count", &b->transform())->AddComponent<Text>()->text = c;
      g->buffButtons.push_back(Ref<Button>(button));
    }
    return g;
  }
  // Reads the label through the button's children, where MakeGame put it, so it shows what a
  // player would read.
  static std::string Count(Game* g, size_t i) {
    return g->buffButtons[i]->gameObject()->GetComponentInChildren<Text>(true)->text;
  }

  TemplateRef crate;
  Gift::GiftType crateType = Gift::GiftType::Buff;
  std::vector<Ref<GameObject>> crates;
};

}  // namespace

// The plane covers 5 units a second, so from 20 units out it is over the middle after 4 s, at
// about frame 240. The loop runs up to 1210 frames, just past the plane's 20 s life of 1200
// frames, so a second crate at any time in the flight would show up in the count.
TEST_F(AirDropTest, OneCrateOverTheMiddleFromEitherSide) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "from the right" : "from the left");
    crates.clear();
    rt.logs().ClearCaptured();
    Plane* p = MakePlane({left ? 20.0f : -20.0f, 4, 0}, left);
    Ref<Plane> plane(p);
    int dropFrame = -1;
    for (int f = 1; f <= 1210 && plane; ++f) {
      rt.Frame(kDt);
      if (dropFrame < 0 && !crates.empty()) dropFrame = f;
    }
    ASSERT_EQ(crates.size(), 1u);  // one per plane, for the whole flight
    EXPECT_NEAR(dropFrame * kDt, 4.0f, 0.05f);
    const auto drops = rt.logs().CapturedOfType("crate");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_LE(std::abs(drops[0]["x"].get<float>()), Plane::kDropHalfWidth);
    EXPECT_FLOAT_EQ(drops[0]["y"].get<float>(), 4);
    EXPECT_FALSE(plane);  // removed after 20 s
    for (auto& c : crates)
      if (c) Destroy(c.get());
  }
}

TEST_F(AirDropTest, PlaneFliesLevelAlongItsFacingAndKeepsNoSecondCrate) {
  Plane* p = MakePlane({-20, 4, 0}, false);
  // Sixty frames are one second, or 5 units: from -20 to -15. The 200 frames that follow bring the
  // plane to about 1.7, past the middle, so its crate has gone by then.
  rt.RunFrames(60);
  EXPECT_NEAR(p->transform()->position().x, -15, 1e-3f);
  EXPECT_FLOAT_EQ(p->transform()->position().y, 4);
  EXPECT_TRUE(p->hasAirdrop());
  rt.RunFrames(200);
  EXPECT_FALSE(p->hasAirdrop());
  // Back over the window (as if it turned round): still nothing more aboard.
  p->transform()->SetPosition({0, 4, 0});
  rt.Frame(kDt);
  EXPECT_EQ(crates.size(), 1u);
}

TEST_F(AirDropTest, LongFramesCanStepOverTheDropWindow) {
  // 0.14 s frames move it 0.7 units: from -7.35 it passes -0.35 and then 0.35.
  MakePlane({-7.35f - 0.7f, 4, 0}, false);
  // Twenty such frames carry the plane from -8.05 to 5.95, well past the middle, so the missing
  // crate is due to the step over the window and not to a flight cut short.
  for (int f = 0; f < 20; ++f) rt.Frame(0.14f);
  EXPECT_TRUE(crates.empty());
}

TEST_F(AirDropTest, OnlyTheHumansTankPicksACrateUp) {
  struct Case {
    const char* name;
    const char* tag;
    const char* layer;
    Gift::GiftType type;
    bool picked;
    std::vector<std::string> countsAfter;
  };
  // The third row differs from the first only in the object's name and the fifth only in its tag,
  // so both are needed for a pick-up. A picked buff crate adds one to each label, 0 and 2 becoming
  // 1 and 3, while a weapon crate is taken and logged but leaves the labels alone.
  const Case cases[] = {
      {"Player", "Tank", "Player", Gift::GiftType::Buff, true, {"1", "3"}},
      {"Player", "Tank", "Player", Gift::GiftType::Weapon, true, {"0", "2"}},
      {"Robot", "Tank", "Player", Gift::GiftType::Buff, false, {"0", "2"}},  // an ally
      {"Robot", "Tank", "Enemy", Gift::GiftType::Buff, false, {"0", "2"}},
      {"Player", "Untagged", "Player", Gift::GiftType::Buff, false, {"0", "2"}},
      {"Ground", "Ground", "Ground", Gift::GiftType::Buff, false, {"0", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "/" << c.tag << "/" << c.layer << " type "
                                    << static_cast<int>(c.type));
    rt.logs().ClearCaptured();
    crates.clear();
    Game* game = MakeGame({"0", "2"});
    GameObject* under = MakeBox(c.name, {0, 0, 0}, {2, 0.5f}, c.tag, c.layer);
    crateType = c.type;
    rt.Instantiate(crate, {0, 1.5f, 0});
    rt.RunFrames(90);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(!crates[0], c.picked);
    EXPECT_EQ(Cue("buff")->isPlaying(), c.picked);
    const auto pickups = rt.logs().CapturedOfType("pickup");
    ASSERT_EQ(pickups.size(), c.picked ? 1u : 0u);
    if (c.picked) {
      EXPECT_EQ(pickups[0]["kind"], c.type == Gift::GiftType::Buff ? "Buff" : "Weapon");
    }
    EXPECT_EQ(Count(game, 0), c.countsAfter[0]);
    EXPECT_EQ(Count(game, 1), c.countsAfter[1]);
    // No button changes state at the pick-up.
    EXPECT_FALSE(game->buffButtons[0]->interactable);
    // A cue still sounding from this case would make the next one look like a pick-up.
    Cue("buff")->Stop();
    Destroy(game->gameObject());
    Destroy(under);
    for (auto& cr : crates)
      if (cr) Destroy(cr.get());
    // One more frame lets the destroyed objects go before the next case builds its own in the same
    // place.
    rt.Frame(kDt);
  }
}

TEST_F(AirDropTest, CratesAccumulateAndRestOnTheGround) {
  MakeGame({"0"});
  MakeGround({0, 0, 0});
  MakePlane({-20, 4, 0}, false);
  // Six seconds give the plane 4 s to reach the middle and the crate about 2 s to fall and settle.
  // The crate is 0.4 high, so on a ground whose top is at 0.5 its centre rests at 0.7.
  rt.RunFrames(60 * 6);
  MakePlane({20, 4, 0}, true);
  rt.RunFrames(60 * 6);
  ASSERT_EQ(crates.size(), 2u);
  EXPECT_TRUE(crates[0]);
  EXPECT_TRUE(crates[1]);
  EXPECT_NEAR(crates[0]->transform().position().y, 0.7f, 0.05f);  // resting on the ground's top at 0.5
}

TEST_F(AirDropTest, ACrateLandingOnTwoPartsOfTheTankCountsOnce) {
  Game* game = MakeGame({"0", "2"});
  GameObject* tank = rt.CreateObject("Player");
  tank->tag = "Tank";
  tank->layer = Layers::NameToLayer("Player");
  // The two boxes are 0.6 wide and meet at x 0, so a crate 0.4 wide falling on that line lands on
  // both. Handling each contact by itself would raise the labels by two and log two pick-ups.
  for (float off : {-0.3f, 0.3f}) {
    auto* part = tank->AddComponent<BoxCollider2D>();
    part->SetSize({0.6f, 0.5f});
    part->SetOffset({off, 0});
  }
  rt.Instantiate(crate, {0, 1.5f, 0});
  rt.RunFrames(90);
  ASSERT_EQ(crates.size(), 1u);
  EXPECT_FALSE(crates[0]);
  EXPECT_EQ(Count(game, 0), "1");
  EXPECT_EQ(Count(game, 1), "3");
  EXPECT_EQ(rt.logs().CapturedOfType("pickup").size(), 1u);
}

TEST_F(AirDropTest, TheBattlesCrateRefillsTheGamesBuffButtons) {
  Game* game = MakeGame({"0", "2"});
  MakeBox("Player", {0, 0, 0}, {2, 0.5f}, "Tank", "Player");
  const BattleTemplates battle = BattleTemplates::Make();
  // This local `crate` hides the fixture's template of the same name. The crate comes from the
  // battle's own templates, so the fixture's listener has no part in it and the labels rise only
  // if those templates connect the crate to the game.
  Ref<GameObject> crate(rt.Instantiate(battle.crate, {0, 1.5f, 0}));
  rt.RunFrames(90);
  EXPECT_FALSE(crate);
  EXPECT_EQ(Count(game, 0), "1");
  EXPECT_EQ(Count(game, 1), "3");
}
