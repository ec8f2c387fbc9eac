// The language choice: stored under its own key, restored by the next run, overridden for one run
// by --lang; and the menu speaking the chosen language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/language_choice.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "hf-lang-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SettingsStore::Configure(dir_);
  }
  void TearDown() override {
    Texts::SetCurrent(Language::Chinese);
    SettingsStore::ConfigureInMemory();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LanguageTest, ChoiceIsStoredBesideTheScoreRestoredNextRunAndTheFlagWinsForItsRun) {
  LanguageChoice::Apply(std::nullopt);
  EXPECT_EQ(Texts::Current(), Language::Chinese) << "nothing stored: the game's own language";
  Settings::SetInt("score", 120);
  LanguageChoice::Switch();
  EXPECT_EQ(Texts::Current(), Language::English);

  // The next run reads the same folder.
  SettingsStore::Configure(dir_);
  Texts::SetCurrent(Language::Chinese);
  LanguageChoice::Apply(std::nullopt);
  EXPECT_EQ(Texts::Current(), Language::English);
  EXPECT_EQ(Settings::GetInt("score"), 120) << "the best score is untouched";
  EXPECT_EQ(Settings::GetInt("language"), 1);

  // --lang zh for one run: Chinese now, English still stored for the runs after it.
  LanguageChoice::Apply(LanguageChoice::FromCode("zh"));
  EXPECT_EQ(Texts::Current(), Language::Chinese);
  SettingsStore::Configure(dir_);
  EXPECT_EQ(LanguageChoice::Stored(), Language::English);
}

std::string LabelUnder(Runtime& rt, const std::string& name) {
  GameObject* o = rt.Find(name);
  if (!o) return "<no " + name + ">";
  auto* t = o->GetComponentInChildren<Text>(true);
  return t ? t->text : "<no label>";
}

TEST_F(LanguageTest, MenuAndItsHelpSpeakTheChosenLanguage) {
  struct Case {
    Language language;
    std::string start, buffLine, best;
  };
  const Case cases[] = {{Language::Chinese, "开始游戏", "三连发：10 魔法，每回合一次", "最高分：0"},
                        {Language::English, "Play", "Triple shot: 10 magic, once a turn", "Best: 0"}};
  for (const Case& c : cases) {
    Texts::SetCurrent(c.language);
    Runtime rt;
    rt.Service<InputSystem>().SetPollSdl(false);
    Screen::SetSize(1280, 720);
    RegisterScenes(rt);
    rt.LoadSceneNow(kMenuScene);
    EXPECT_EQ(LabelUnder(rt, control::kStartButton), c.start);
    // The panels are hidden until opened: look them up among all objects.
    std::string buff, best;
    for (const auto& o : rt.objects()) {
      if (o->name == "InfoLineBuff1") buff = o->GetComponent<Text>()->text;
      if (o->name == control::kMaxScoreText) best = o->GetComponent<Text>()->text;
    }
    EXPECT_EQ(buff, c.buffLine);
    EXPECT_EQ(best, c.best);
  }
}

// The switch stores the choice and reloads the menu in one frame: a choice that could not be kept
// is told on the menu that comes back, in the language just chosen.
TEST_F(LanguageTest, ASwitchThatCannotBeKeptIsToldOnTheMenuItReloads) {
  std::ofstream(dir_ / "plain-file") << "x";
  SettingsStore::Configure(dir_ / "plain-file" / "data");  // a folder that can never be made
  Texts::SetCurrent(Language::Chinese);
  Runtime rt;
  rt.Service<InputSystem>().SetPollSdl(false);
  Screen::SetSize(1280, 720);
  RegisterScenes(rt);
  rt.LoadSceneNow(kMenuScene);
  // Hidden objects too (Find sees only the shown ones).
  const auto notice = [&rt]() -> GameObject* {
    for (const auto& o : rt.objects())
      if (o->name == "SettingsNotice") return o.get();
    return nullptr;
  };
  for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 60);
  ASSERT_NE(notice(), nullptr);
  EXPECT_FALSE(notice()->activeSelf()) << "nothing to tell yet";
  rt.Find("LanguageButton")->GetComponent<Button>()->onClick.Invoke();
  for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 60);
  ASSERT_NE(notice(), nullptr);
  EXPECT_TRUE(notice()->activeSelf());
  EXPECT_EQ(notice()->GetComponentInChildren<Text>(true)->text, "The settings could not be saved");
}

}  // namespace
}  // namespace hf
