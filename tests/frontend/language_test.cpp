// The language choice: a language code stored under its own key (the first versions' 0 and 1 still
// read), restored by the next run, overridden for one run by --lang, and before any choice the
// system's language where the game speaks it; and the menu speaking the chosen language, with its
// list of every language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/language_choice.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/core/system_language.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

// The locale variables, set for one test and put back after it.
class Locale {
 public:
  explicit Locale(const std::map<std::string, std::string>& values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* was = std::getenv(name);
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
      ::unsetenv(name);
    }
    for (const auto& [k, v] : values) ::setenv(k.c_str(), v.c_str(), 1);
  }
  ~Locale() {
    for (const auto& [k, v] : saved_) v ? ::setenv(k.c_str(), v->c_str(), 1) : ::unsetenv(k.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "hf-lang-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SettingsStore::Configure(dir_);
  }
  void TearDown() override {
    Texts::SetCurrent(Texts::kDefault);
    SettingsStore::ConfigureInMemory();
    fs::remove_all(dir_);
  }
  // The next run: the same folder read afresh.
  void NextRun() {
    SettingsStore::Configure(dir_);
    Texts::SetCurrent(Texts::kDefault);
  }
  fs::path dir_;
};

TEST_F(LanguageTest, ChoiceIsStoredAsItsCodeRestoredNextRunAndTheFlagWinsForItsRun) {
  Locale none(std::map<std::string, std::string>{});
  LanguageChoice::Apply(std::nullopt);
  EXPECT_EQ(Texts::Current(), "zh") << "nothing stored, no system language: the game's own";
  Settings::SetInt("score", 120);
  LanguageChoice::Choose("ja");
  EXPECT_EQ(Texts::Current(), "ja");
  LanguageChoice::Choose("xx");
  EXPECT_EQ(Texts::Current(), "ja") << "a language the game does not speak changes nothing";

  NextRun();
  LanguageChoice::Apply(std::nullopt);
  EXPECT_EQ(Texts::Current(), "ja");
  EXPECT_EQ(Settings::GetInt("score"), 120) << "the best score is untouched";
  EXPECT_EQ(Settings::GetText("language"), "ja");

  // --lang es for one run: Spanish now, Japanese still stored for the runs after it.
  LanguageChoice::Apply(std::string("es"));
  EXPECT_EQ(Texts::Current(), "es");
  NextRun();
  EXPECT_EQ(LanguageChoice::Stored(), "ja");
}

TEST_F(LanguageTest, TheFirstVersionsStoredNumbersStillRead) {
  Locale none(std::map<std::string, std::string>{});
  struct Case {
    const char* file;
    std::string language;
  };
  for (const Case& c :
       {Case{R"({"language": 0, "score": 7})", "zh"}, Case{R"({"language": 1, "score": 7})", "en"},
        Case{R"({"language": 9, "score": 7})", "zh"}, Case{R"({"language": "xx", "score": 7})", "zh"}}) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir_ / SettingsStore::kFileName) << c.file;
    NextRun();
    LanguageChoice::Apply(std::nullopt);
    EXPECT_EQ(Texts::Current(), c.language);
    EXPECT_EQ(Settings::GetInt("score"), 7) << "the file was read whole, not set aside";
  }
  // A choice made now is stored as its code, and the score stays.
  LanguageChoice::Choose("ko");
  NextRun();
  EXPECT_EQ(Settings::GetText("language"), "ko");
  EXPECT_EQ(Settings::GetInt("score"), 7);
}

TEST_F(LanguageTest, BeforeAnyChoiceTheSystemsLanguageIsFollowedWhereTheGameSpeaksIt) {
  struct Case {
    std::map<std::string, std::string> locale;
    std::string language;
  };
  const Case cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "es_MX.UTF-8"}}, "es"},
      {{{"LANG", "fr_FR.UTF-8"}}, "zh"},                            // not one of the game's: Chinese
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:ko:en"}}, "ko"},  // the first the game speaks
      {{{"LANG", "C"}, {"LANGUAGE", "es"}}, "zh"},                  // the C locale: LANGUAGE is not read
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, "ko"},
      {{{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
  };
  for (const Case& c : cases) {
    Locale locale(c.locale);
    SCOPED_TRACE(c.language);
    LanguageChoice::Apply(std::nullopt);
    EXPECT_EQ(Texts::Current(), c.language);
  }
  // A choice made in the menu wins over the system's language.
  Locale japanese(std::map<std::string, std::string>{{"LANG", "ja_JP.UTF-8"}});
  LanguageChoice::Choose("en");
  NextRun();
  LanguageChoice::Apply(std::nullopt);
  EXPECT_EQ(Texts::Current(), "en");
}

TEST(SystemLanguage, CodesDropRegionEncodingAndModifier) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SystemLanguage::CodesOf("ja_JP.UTF-8"), V{"ja"});
  EXPECT_EQ(SystemLanguage::CodesOf("pt-BR"), V{"pt"});
  EXPECT_EQ(SystemLanguage::CodesOf("zh-Hant-TW"), V{"zh"});
  EXPECT_EQ(SystemLanguage::CodesOf("en_US:ko:en_GB"), (V{"en", "ko"}));
  EXPECT_EQ(SystemLanguage::CodesOf("ES,sr@latin"), (V{"es", "sr"}));
  EXPECT_EQ(SystemLanguage::CodesOf("C"), V{});
  EXPECT_EQ(SystemLanguage::CodesOf("POSIX"), V{});
  EXPECT_EQ(SystemLanguage::CodesOf(""), V{});
}

std::string LabelUnder(Runtime& rt, const std::string& name) {
  GameObject* o = rt.Find(name);
  if (!o) return "<no " + name + ">";
  auto* t = o->GetComponentInChildren<Text>(true);
  return t ? t->text : "<no label>";
}

TEST_F(LanguageTest, MenuAndItsHelpSpeakTheChosenLanguage) {
  struct Case {
    std::string language, start, buffLine, best;
  };
  const Case cases[] = {{"zh", "开始游戏", "三连发：10 魔法，每回合一次", "最高分：0"},
                        {"en", "Play", "Triple shot: 10 magic, once a turn", "Best: 0"},
                        {"ja", "スタート", "三連射：魔力 10、1ターンに1回", "最高得点：0"},
                        {"ko", "게임 시작", "3연발: 마력 10, 턴마다 한 번", "최고 점수: 0"},
                        {"es", "Jugar", "Disparo triple: 10 de magia, una vez por turno", "Récord: 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Texts::SetCurrent(c.language);
    Runtime rt;
    rt.Service<InputSystem>().SetPollSdl(false);
    Screen::SetSize(1280, 720);
    RegisterScenes(rt);
    rt.LoadSceneNow(kMenuScene);
    EXPECT_EQ(LabelUnder(rt, control::kStartButton), c.start);
    EXPECT_EQ(LabelUnder(rt, control::kLanguageButton), Texts::Find(c.language)->name);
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

TEST_F(LanguageTest, TheMenusListOffersEveryLanguageInItselfAndAChoiceRebuildsTheMenuInIt) {
  Runtime rt;
  rt.Service<InputSystem>().SetPollSdl(false);
  Screen::SetSize(1280, 720);
  RegisterScenes(rt);
  rt.LoadSceneNow(kMenuScene);
  EXPECT_EQ(rt.Find(control::kLanguagePanel), nullptr) << "the list waits for its control";
  rt.Find(control::kLanguageButton)->GetComponent<Button>()->onClick.Invoke();
  ASSERT_NE(rt.Find(control::kLanguagePanel), nullptr);
  for (const Language& l : Texts::Languages()) {
    SCOPED_TRACE(std::string(l.code));
    EXPECT_EQ(LabelUnder(rt, control::LanguageOption(l.code)), l.name);
  }
  GameObject* korean = rt.Find(control::LanguageOption("ko"));
  ASSERT_NE(korean, nullptr);
  korean->GetComponent<Button>()->onClick.Invoke();
  rt.Frame(1.0f / 60);  // the menu is built again at the end of the frame
  EXPECT_EQ(Texts::Current(), "ko");
  EXPECT_EQ(Settings::GetText("language"), "ko");
  EXPECT_EQ(LabelUnder(rt, control::kStartButton), "게임 시작");
}

// The switch stores the choice and reloads the menu in one frame: a choice that could not be kept
// is told on the menu that comes back, in the language just chosen.
TEST_F(LanguageTest, ASwitchThatCannotBeKeptIsToldOnTheMenuItReloads) {
  std::ofstream(dir_ / "plain-file") << "x";
  SettingsStore::Configure(dir_ / "plain-file" / "data");  // a folder that can never be made
  Texts::SetCurrent("zh");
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
  rt.Find(control::kLanguageButton)->GetComponent<Button>()->onClick.Invoke();
  rt.Find(control::LanguageOption("en"))->GetComponent<Button>()->onClick.Invoke();
  for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 60);
  ASSERT_NE(notice(), nullptr);
  EXPECT_TRUE(notice()->activeSelf());
  EXPECT_EQ(notice()->GetComponentInChildren<Text>(true)->text, "The settings could not be saved");
}

}  // namespace
}  // namespace hf
