// Friends do not end up in one place: the tank in turn cannot drive into a friend, and friends
// that come together otherwise are eased apart, the tank in turn left where its player put it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/launch_settings.h"
#include "battle/player.h"
#include "battle/tank.h"
#include "frontend/scene_names.h"
#include "hud/battle_watch.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "scenes/tank_spacing.h"

namespace hf {
namespace {

TEST(TankSpacingTest, AFriendPutOnTheHumansTankIsEasedAsideAndTheHumanStays) {
  AudioSystem::SetSilent(true);
  Runtime rt;
  rt.random().Seed(7);
  rt.Service<InputSystem>().SetPollSdl(false);
  rt.Service<UiSystem>();
  Screen::SetSize(1280, 720);
  RegisterScenes(rt);
  LaunchSettings::Apply(rt, 0, 4);
  rt.LoadSceneNow(kBattleScene);
  rt.RunFrames(120);  // the tanks have landed; the human's turn, and nobody drives
  Tank* me = BattleWatch::Human();
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(me->CanAction());
  Tank* ally = nullptr;
  for (Tank* t : BattleWatch::LiveTanks())
    if (t != me && !BattleWatch::IsEnemy(*t)) ally = t;
  ASSERT_NE(ally, nullptr);

  // Dropped just beside the human's tank, as a slide into the same hollow would leave it.
  const Vec3 mine = me->transform()->position();
  ally->transform()->SetPosition(mine + Vec3{0.15f, 0.4f, 0});
  rt.RunFrames(90);
  const Vec3 a = ally->transform()->position(), m = me->transform()->position();
  EXPECT_GE(std::fabs(a.x - m.x), TankSpacing::kMinGap - 0.05f);
  // It may creep on its slope, but it is not pushed (the gap to open was 0.9).
  EXPECT_NEAR(m.x, mine.x, 0.1f) << "the tank in turn stays where it stood";
  EXPECT_GT(a.x, m.x) << "the friend goes the way it was off to";
}

}  // namespace
}  // namespace hf
