// The buff table is the one place a shell buff is declared: the battle's buttons, the icons over a
// tank, the help texts and the shells a tank fires all come from its rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/game.h"
#include "battle/player.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "shells/shell_buffs.h"

namespace hf {
namespace {

TEST(ShellBuffTable, EveryRowHasItsOwnIconAHelpLineAndAWeightWithinTheDraw) {
  std::set<const Sprite*> icons;
  for (const ShellBuff& b : ShellBuffs::All()) {
    SCOPED_TRACE(b.id);
    ASSERT_NE(b.icon, nullptr);
    ASSERT_TRUE(b.icon());
    EXPECT_TRUE(icons.insert(b.icon().get()).second) << "two buffs share an icon";
    EXPECT_NE(Texts::Get(b.helpText), b.helpText) << "no help line";
    EXPECT_GE(b.robotAbove, 0.0f);
    EXPECT_LE(b.robotUpTo, 1.0f);
    EXPECT_LE(b.robotAbove, b.robotUpTo);
    EXPECT_GT(b.magicCost, 0);
    EXPECT_EQ(ShellBuffs::Find(b.id), &b);
  }
  // An id the table does not hold has no row, so nothing can give it a borrowed icon.
  EXPECT_EQ(ShellBuffs::Find(0), nullptr);
  EXPECT_EQ(ShellBuffs::Find(static_cast<int>(ShellBuffs::All().size()) + 1), nullptr);
}

TEST(ShellBuffTable, TheBattlesButtonsIconsAndShotsFollowTheTable) {
  Runtime rt;
  rt.logs().SetCapture(true);
  rt.Service<InputSystem>().SetPollSdl(false);
  Screen::SetSize(1280, 720);
  RegisterScenes(rt);
  rt.LoadSceneNow(kBattleScene);
  rt.RunFrames(2);
  ASSERT_TRUE(Game::instance);
  auto* human = Game::instance->player->gameObject()->GetComponent<Player>();
  ASSERT_NE(human, nullptr);
  ASSERT_EQ(Game::instance->buffButtons.size(), ShellBuffs::All().size());
  ASSERT_EQ(human->buff_imgs.size(), ShellBuffs::All().size());

  for (const ShellBuff& b : ShellBuffs::All()) {
    SCOPED_TRACE(b.id);
    const auto i = static_cast<size_t>(ShellBuffs::IndexOf(b.id));
    Button* button = Game::instance->buffButtons[i].get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->name, control::BuffButton(b.id));
    EXPECT_EQ(button->gameObject()->GetComponentInChildren<Text>(true)->text, std::to_string(b.startCount));
    EXPECT_EQ(human->buff_imgs[i]->sprite, b.icon());

    // Bought in a turn of its own, it shows its icon and changes the shot as its row says.
    human->GetAction();
    human->SetMagicForTest(human->GetMaxMagic());
    ASSERT_TRUE(human->SetBulletBuff(b.id));
    EXPECT_TRUE(human->buff_imgs[i]->gameObject()->activeSelf());
    rt.logs().ClearCaptured();
    human->OpenFire();
    const auto shots = rt.logs().CapturedOfType("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["shell"], b.shell ? b.shell->logName : ShellBuffs::Ordinary().logName);
    EXPECT_EQ(shots[0]["count"], b.shots > 0 ? b.shots : 1);
  }
}

}  // namespace
}  // namespace hf
