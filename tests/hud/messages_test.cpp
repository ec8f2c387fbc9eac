// The battle's floating numbers and turn banners, read as a player reads them: what each says,
// when numbers merge into one and when they stand apart, and when they go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch_settings.h"
#include "battle/game.h"
#include "battle/player_manager.h"
#include "battle/tank.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "hud/hit_numbers.h"
#include "hud/turn_cue.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"
#include "scenes/battle_templates.h"
#include "scenes/scenes.h"
#include "shells/explosion.h"
#include "support/headless_game.h"

namespace hf {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class HudMessages : public ::testing::Test {
 protected:
  HudMessages() {
    rt.random().Seed(11);
    test::PrepareHeadlessGame(rt);
    LaunchSettings::Apply(rt, 0, 4);
    rt.LoadSceneNow(kBattleScene);
    rt.RunFrames(30);
  }
  ~HudMessages() override { Texts::SetCurrent(Texts::kDefault); }

  // The texts of the floating numbers now on screen (their shadows left out).
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (const auto& o : rt.objects())
      if (o->name.rfind("HitNumber", 0) == 0 && o->name.find("Shadow") == std::string::npos &&
          !o->destroyRequested())
        out.push_back(o->GetComponent<Text>()->text);
    return out;
  }
  Tank* AnEnemy() {
    for (Tank* t : BattleWatch::LiveTanks())
      if (BattleWatch::IsEnemy(*t)) return t;
    return nullptr;
  }
  void Blast(Tank* t, int damage) {
    GameObject* b = rt.Instantiate(templates.explosion, t->transform()->position());
    b->GetComponent<Explosion>()->damage = damage;
    rt.Destroy(b, 0.1f);
  }
  std::string Banner() {
    GameObject* o = rt.Find(control::kTurnBannerText);
    return o ? o->GetComponent<Text>()->text : "";
  }

  Runtime rt;
  BattleTemplates templates = BattleTemplates::Make();
};

TEST_F(HudMessages, BlastsOnATankWithinHalfASecondReadAsOneSumAndLaterOnesStandApart) {
  Tank* enemy = AnEnemy();
  ASSERT_NE(enemy, nullptr);
  Blast(enemy, 10);
  rt.RunFrames(3);
  Blast(enemy, 15);
  rt.RunFrames(3);
  // The hit points as one sum over the tank, and the score they earned as one sum under the score.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"-25", "+20"}));

  rt.RunFrames(static_cast<int>(0.6f / kDt));
  Blast(enemy, 5);
  rt.RunFrames(3);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"-25", "+20", "-5", "+10"}));

  // Each goes once its moment is over.
  rt.RunFrames(static_cast<int>(HitNumbers::kSeconds / kDt) + 2);
  EXPECT_TRUE(Numbers().empty());
}

TEST_F(HudMessages, TheBannerSpeaksToTheHumanAndNamesTheSideOfAComputerTankInTheRunsLanguage) {
  EXPECT_EQ(Banner(), Texts::Get("your_turn"));
  // The next turns: an enemy's, then an ally's (the roster alternates them).
  for (const char* expected : {"turn_of", "ally_turn"}) {
    SCOPED_TRACE(expected);
    BattleWatch::TankInTurn()->OpenFire();  // the turn ends with its shot
    PlayerManager::instance->BeginRound();
    rt.RunFrames(2);
    EXPECT_EQ(Banner(), Texts::Get(expected));
    EXPECT_NE(Banner(), expected) << "the text is in the table";
  }
  // The banner goes after its moment, whoever's turn it is.
  rt.RunFrames(static_cast<int>(TurnCue::kBannerSeconds / kDt) + 2);
  EXPECT_EQ(rt.Find("TurnBanner"), nullptr);
}

}  // namespace
}  // namespace hf
