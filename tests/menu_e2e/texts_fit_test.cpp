// Every text fits the place the screens give it, in every language the game speaks, on a 16:9 and
// a 4:3 screen: the menu and each of its panels, the battle's controls and messages, the pause
// and its question, and both results screens. Each screen is also saved under the build folder
// (screens/texts-<language>-<screen>-<size>.png) for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/launch_settings.h"
#include "battle/game.h"
#include "frontend/person_names.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/render/display.h"
#include "platform/render/font.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

struct Size {
  int w, h;
  const char* tag;
};

class TextsFit : public ::testing::TestWithParam<std::tuple<std::string, Size>> {
 protected:
  void SetUp() override {
    const auto& [language, size] = GetParam();
    ASSERT_TRUE(Texts::SetCurrent(language));
    SettingsStore::ConfigureInMemory();
    Settings::SetInt("score", 88888);
    AudioSystem::SetSilent(true);
    DisplayOptions d;
    d.offscreen = true;
    d.width = size.w;
    d.height = size.h;
    display = Display::Open(d);
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->font().available()) << "no font";
    rt = std::make_unique<Runtime>();
    rt->random().Seed(3);
    rt->Service<InputSystem>().SetPollSdl(false);
    rt->Service<AudioSystem>();
    rt->Service<UiSystem>().AttachTo(*display);
    Screen::SetSize(size.w, size.h);
    RegisterScenes(*rt);
    outDir = fs::path(HF_BINARY_DIR) / "screens";
    fs::create_directories(outDir);
  }
  void TearDown() override {
    rt.reset();
    display.reset();
    SettingsStore::ConfigureInMemory();
    Screen::SetSize(1280, 720);
    Texts::SetCurrent(Texts::kDefault);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame(1.0f / 60);
  }
  Widget* Control(const std::string& name) {
    GameObject* o = rt->Find(name);
    auto* w = o ? o->GetComponent<Widget>() : nullptr;
    return w && w->laidOut() ? w : nullptr;
  }
  void Tap(const std::string& name) {
    if (!Control(name)) Frames(1);
    Widget* w = Control(name);
    ASSERT_NE(w, nullptr) << name;
    const Rect r = w->screenRect();
    InputInjector::PointerDown(6, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Frames(1);
    InputInjector::PointerUp(6);
    Frames(2);
  }

  // A label's text is drawn smaller where it would not fit across its place (Text); this much
  // smaller still reads well beside its neighbours.
  static constexpr float kReadable = 0.8f;
  // `text` fits across the label's rectangle at no less than kReadable of its size.
  void ExpectFits(const Text& label, const std::string& text, const std::string& where) {
    const float room = label.screenRect().width;
    const int px = label.PixelSize();
    const int fitted = Text::FittedPixelSize(display->font(), text, px, room);
    EXPECT_GE(static_cast<float>(fitted), kReadable * static_cast<float>(px))
        << where << ": \"" << text << "\" in " << label.gameObject()->name << " needs "
        << display->font().Measure(text, px).x << " px of its " << room;
    EXPECT_LE(display->font().Measure(text, fitted).x, room + 0.5f) << where << ": " << text;
  }
  // Every text shown now fits, and the screen is saved.
  void CheckScreen(const std::string& screen) {
    display->DrawFrame(*rt);
    int checked = 0;
    for (const auto& o : rt->objects()) {
      if (!o->activeInHierarchy()) continue;
      auto* t = o->GetComponent<Text>();
      if (!t || !t->laidOut() || t->text.empty() || t->color.a <= 0) continue;
      ExpectFits(*t, t->text, screen);
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
    const auto& [language, size] = GetParam();
    std::string err;
    EXPECT_TRUE(
        display->SaveScreenshot((outDir / ("texts-" + language + "-" + screen + "-" + size.tag + ".png")).string(),
                                &err))
        << err;
  }
  // A label whose words change as the battle goes: each of them fits where it is shown.
  void ExpectEachFits(const std::string& name, const std::vector<std::string>& texts) {
    GameObject* o = rt->Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* t = o->GetComponent<Text>();
    ASSERT_TRUE(t && t->laidOut()) << name;
    for (const std::string& s : texts) ExpectFits(*t, s, name);
  }
  // Shows a hidden object and the objects above it, and lays it out.
  void Reveal(const std::string& name) {
    for (const auto& o : rt->objects())
      if (o->name == name)
        for (Transform* t = &o->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    Frames(1);
  }

  std::unique_ptr<Display> display;
  std::unique_ptr<Runtime> rt;
  fs::path outDir;
};

TEST_P(TextsFit, EveryScreensTextFitsItsPlace) {
  rt->LoadSceneNow(kMenuScene);
  Frames(3);
  CheckScreen("menu");
  for (auto [open, close, screen] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {control::kStartButton, control::kCloseMapButton, "map"},
           {control::kInfoButton, control::kCloseInfoButton, "info"},
           {control::kUserButton, control::kCloseUserButton, "user"},
           {control::kHotseatButton, "CloseHotseatButton", "hotseat"},
           {control::kLanguageButton, control::kCloseLanguageButton, "language"}}) {
    Tap(open);
    CheckScreen(screen);
    Tap(close);
  }
  Tap(control::kQuickMatchButton);
  Frames(60);
  CheckScreen("wait");
  ExpectEachFits(control::kWaitInfoText, {Texts::Get("matching") + ".........", Texts::Get("matched")});
  Tap(control::kCancelWaitButton);

  // The battle, as a player starts it, with its messages.
  LaunchSettings::Apply(*rt, 0, 4);
  rt->LoadSceneNow(kBattleScene);
  Frames(30);
  CheckScreen("battle");
  ExpectEachFits(control::kTurnBannerText,
                 {Texts::Get("your_turn"), Texts::Get("turn_of"), Texts::Get("ally_turn"), PersonNames::Name(4)});
  Reveal(control::kOutcomeText);
  ExpectEachFits(control::kOutcomeText, {Texts::Get("victory"), Texts::Get("defeat"), PersonNames::Winners({}),
                                         PersonNames::Winners({2}), PersonNames::Winners({1, 2, 3})});
  Reveal(control::kWatchingText);
  ExpectEachFits(control::kWatchingText, {Texts::Get("watching")});
  Tap(control::kPauseButton);
  CheckScreen("pause");
  Tap("PauseHomeButton");
  CheckScreen("confirm");
  Tap(control::kCancelHomeButton);
  Tap(control::kResumeButton);

  for (bool won : {true, false}) {
    if (!Game::instance) {
      Runtime::BuildScope scope(*rt);
      rt->CreateObject("Game")->AddComponent<Game>();
      Frames(1);
    }
    Game::instance->AddScore(12340);
    Game::instance->GameOver(won);
    Frames(4);
    CheckScreen(won ? "results-win" : "results-lose");
    if (won) Tap(control::kHomeButton);
  }
}

std::vector<std::string> Codes() {
  std::vector<std::string> out;
  for (const Language& l : Texts::Languages()) out.emplace_back(l.code);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit,
                         ::testing::Combine(::testing::ValuesIn(Codes()),
                                            ::testing::Values(Size{1280, 720, "1280x720"},
                                                              Size{960, 720, "960x720"})),
                         [](const auto& info) {
                           return std::get<0>(info.param) +
                                  (std::string(std::get<1>(info.param).tag) == "1280x720" ? "Wide" : "FourThree");
                         });

}  // namespace
}  // namespace hf
