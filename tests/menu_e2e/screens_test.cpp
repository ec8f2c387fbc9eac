// The menu, its panels, the waiting panel mid-way and both results screens drawn offscreen at a
// 16:9 and a 4:3 size, saved as pictures under the build folder (screens/) for a look by eye, and
// checked where a fault would show in the pixels: the outcome's colour, text in the panels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/game.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/render/display.h"
#include "platform/render/font.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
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

class Screens : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    SettingsStore::ConfigureInMemory();
    Settings::SetInt("score", 1350);
    AudioSystem::SetSilent(true);
    DisplayOptions d;
    d.offscreen = true;
    d.width = GetParam().w;
    d.height = GetParam().h;
    display = Display::Open(d);
    ASSERT_TRUE(display);
    rt = std::make_unique<Runtime>();
    rt->Service<InputSystem>().SetPollSdl(false);
    rt->Service<AudioSystem>();
    rt->Service<UiSystem>().AttachTo(*display);
    Screen::SetSize(GetParam().w, GetParam().h);
    RegisterScenes(*rt);
    outDir = fs::path(HF_BINARY_DIR) / "screens";
    fs::create_directories(outDir);
  }
  void TearDown() override {
    rt.reset();
    display.reset();
    SettingsStore::ConfigureInMemory();
    Screen::SetSize(1280, 720);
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
    Frames(2);  // shown, then laid out
  }
  void Save(const std::string& what) {
    display->DrawFrame(*rt);
    std::string err;
    const fs::path p = outDir / (what + "-" + GetParam().tag + ".png");
    EXPECT_TRUE(display->SaveScreenshot(p.string(), &err)) << err;
  }
  // Pixels of the last frame inside a widget's rectangle that pass `test`.
  template <class F>
  int CountIn(const std::string& name, F test) {
    Widget* w = Control(name);
    if (!w) return -1;
    const Rect r = w->screenRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        if (x < 0 || y < 0 || x >= display->width() || y >= display->height()) continue;
        n += test(display->ReadPixel(x, y));
      }
    return n;
  }
  // Dark ink on the light card: text was drawn there.
  int InkIn(const std::string& name) {
    return CountIn(name, [](Color32 c) { return c.r < 70 && c.g < 70 && c.b < 90; });
  }
  // A battle that ended with `won` and 250 points, then its results screen.
  void Results(bool won) {
    {
      Runtime::BuildScope scope(*rt);
      rt->CreateObject("Game")->AddComponent<Game>();
    }
    Frames(1);
    Game::instance->AddScore(250);
    Game::instance->GameOver(won);
    Frames(4);
  }

  std::unique_ptr<Display> display;
  std::unique_ptr<Runtime> rt;
  fs::path outDir;
};

TEST_P(Screens, MenuPanelsAndResultsAreDrawnWhole) {
  rt->LoadSceneNow(kMenuScene);
  Frames(3);
  Save("menu");
  Tap(control::kSoundOnButton);
  Save("menu-sound-off");
  Tap(control::kSoundOffButton);

  Tap(control::kStartButton);
  Save("menu-map");
  EXPECT_GT(InkIn("MapLabel0"), 20) << "ground names under the previews";
  Tap(control::kCloseMapButton);

  Tap(control::kInfoButton);
  Save("menu-info");
  // The controls, the four buffs with their costs, then the keys, the bars and the crate.
  std::vector<std::string> lines{"InfoLineKeys", "InfoLineBars", "InfoLineCrate"};
  for (int i = 0; i < 3; ++i) lines.push_back("InfoLineTouch" + std::to_string(i));
  for (int i = 1; i <= 4; ++i) lines.push_back("InfoLineBuff" + std::to_string(i));
  for (const std::string& line : lines) EXPECT_GT(InkIn(line), 100) << line;
  Tap(control::kCloseInfoButton);

  Tap(control::kUserButton);
  Save("menu-user");
  EXPECT_GT(InkIn(control::kMaxScoreText), 100);
  EXPECT_EQ(rt->Find(control::kMaxScoreText)->GetComponent<Text>()->text, "最高分：1350");
  Tap(control::kCloseUserButton);

  Tap(control::kQuickMatchButton);
  Frames(60);  // a second in: three dots
  EXPECT_EQ(rt->Find(control::kWaitInfoText)->GetComponent<Text>()->text, "匹配中...");
  Save("menu-wait");
  EXPECT_GT(InkIn(control::kWaitInfoText), 100);
  Tap(control::kCancelWaitButton);

  Results(true);
  Save("results-win");
  EXPECT_GT(CountIn("Title", [](Color32 c) { return c.g > 230 && c.r < 40 && c.b < 40; }), 400) << "green WIN";
  EXPECT_GT(InkIn(control::kScoreText), 100);

  Tap(control::kHomeButton);
  Results(false);
  Save("results-lose");
  EXPECT_GT(CountIn("Title", [](Color32 c) { return c.r > 230 && c.g < 40 && c.b < 40; }), 400) << "red LOSE";
  EXPECT_EQ(CountIn("Title", [](Color32 c) { return c.g > 230 && c.r < 40 && c.b < 40; }), 0);
}

// The menu's landscape and its panel cards are painted when first drawn and let go with the menu:
// a battle holds none of them (megabytes each).
TEST_P(Screens, BattleHoldsNoneOfTheMenusLargePictures) {
  rt->LoadSceneNow(kMenuScene);
  Frames(3);
  auto* ground = rt->Find("Ground")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(ground->sprite, nullptr) << "not painted before it is drawn";
  display->DrawFrame(*rt);
  Tap(control::kStartButton);
  display->DrawFrame(*rt);
  std::vector<std::weak_ptr<Sprite>> shown{ground->sprite};
  GameObject* card = rt->Find(std::string(control::kMapPanel) + "Card");
  ASSERT_NE(card, nullptr);
  shown.push_back(card->GetComponent<Image>()->sprite);
  for (const auto& s : shown) EXPECT_FALSE(s.expired());
  rt->LoadSceneNow(kBattleScene);
  Frames(2);
  for (const auto& s : shown) EXPECT_TRUE(s.expired());
}

// The notice of a fault of the stored settings: every one of its lines, in either language, fits
// its box, and on the menu the box leaves the controls beside it free.
TEST_P(Screens, SettingsNoticesFitTheirBoxAndLeaveTheMenusControlsFree) {
  std::string pattern = (fs::temp_directory_path() / "hf-notice-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path data = pattern;
  std::ofstream(data / "settings.json") << "{\"score\": ";  // damaged: the menu tells of it
  SettingsStore::Configure(data);
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };
  const auto inside = [this](const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(display->width()) &&
           r.yMax() <= static_cast<float>(display->height());
  };
  for (int scene : {kMenuScene, kResultsScene}) {
    SCOPED_TRACE(scene);
    if (scene == kMenuScene) {
      rt->LoadSceneNow(kMenuScene);
      Frames(3);
    } else {
      Settings::SetInt("language", 0);  // a write that goes through: nothing more to tell
      fs::remove_all(data);
      std::ofstream(data) << "a file where the folder was";  // the best score cannot be kept
      Results(true);
    }
    Widget* plate = Control("SettingsNotice");
    ASSERT_NE(plate, nullptr) << "the notice is shown";
    Widget* line = Control("SettingsNoticeText");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(inside(plate->screenRect()));
    Save(scene == kMenuScene ? "notice-menu" : "notice-results");
    EXPECT_GT(CountIn("SettingsNoticeText", [](Color32 c) { return c.r > 200 && c.g > 160 && c.b < 90; }), 100)
        << "gold text on the plate";
    EXPECT_EQ(rt->Find("SettingsNoticeText")->GetComponent<Text>()->text,
              Texts::Get(scene == kMenuScene ? "settings_reset" : "best_not_stored"));
    if (scene == kMenuScene) {
      for (const char* control : {"SoundStrip", "LanguageButton", "TankCountStrip"})
        EXPECT_FALSE(overlap(plate->screenRect(), Control(control)->screenRect())) << control;
    }
    const int px = static_cast<int>(std::lround(
        static_cast<float>(rt->Find("SettingsNoticeText")->GetComponent<Text>()->fontSize) * line->canvasScale()));
    const std::string was(Texts::Current());
    for (const Language& l : Texts::Languages()) {
      Texts::SetCurrent(l.code);
      for (const char* id : {"settings_reset", "best_not_stored", "settings_not_stored"}) {
        const Vec2 size = display->font().Measure(Texts::Get(id), px);
        EXPECT_GT(size.x, 0) << id;
        EXPECT_LE(size.x, line->screenRect().width) << id << " in " << l.code;
        EXPECT_LE(size.y, line->screenRect().height) << id;
      }
    }
    Texts::SetCurrent(was);
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens,
                         ::testing::Values(Size{1280, 720, "1280x720"}, Size{1024, 768, "1024x768"}),
                         [](const auto& info) {
                           return std::string(info.param.tag) == "1280x720" ? "Wide" : "FourThree";
                         });

}  // namespace
}  // namespace hf
