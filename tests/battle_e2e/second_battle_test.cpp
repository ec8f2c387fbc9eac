// A battle after a battle, on every ground, started again from the results screen and from the
// menu: its first frame is the first frame of a run's first battle with the same seed and
// ground, pixel for pixel. Nothing the earlier battle's craters left (holes, scorched rims) shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/ground_art.h"
#include "art/grounds.h"
#include "battle/game.h"
#include "battle/game_over.h"
#include "frontend/begin.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/png/png_writer.h"
#include "platform/render/display.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/battle_templates.h"
#include "scenes/scenes.h"
#include "shells/bullet.h"
#include "terrain/destructible_sprite.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 11;
constexpr float kDt = 1.0f / 60;

enum class Again { FromResults, FromMenu };

class SecondBattle : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SettingsStore::ConfigureInMemory();
    AudioSystem::SetSilent(true);
    display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
    ASSERT_TRUE(display);
  }
  void TearDown() override { SettingsStore::ConfigureInMemory(); }

  std::unique_ptr<Runtime> NewRun() {
    auto rt = std::make_unique<Runtime>();
    rt->Service<InputSystem>().SetPollSdl(false);
    rt->Service<AudioSystem>();
    rt->Service<UiSystem>().AttachTo(*display);
    Screen::SetSize(1280, 720);
    RegisterScenes(*rt);
    rt->LoadSceneNow(kMenuScene);
    rt->RunFrames(3, kDt);
    return rt;
  }

  // From the menu on screen, a battle on `map` whose scene is built from `seed`; its first frame.
  std::vector<Color32> StartFromMenu(Runtime& rt, int map, uint64_t seed) {
    Begin* begin = nullptr;
    for (const auto& o : rt.objects())
      if (auto* b = o->GetComponent<Begin>()) begin = b;
    EXPECT_NE(begin, nullptr);
    if (!begin) return {};
    rt.random().Seed(seed);
    begin->StartGame(map);
    return FirstFrame(rt);
  }

  std::vector<Color32> FirstFrame(Runtime& rt) {
    rt.Frame(kDt);  // the scene is built at the end of this frame
    EXPECT_TRUE(Game::instance) << "a battle is on";
    rt.Frame(kDt);
    display->DrawFrame(rt);
    return display->ReadPixels();
  }

  // Shells straight down onto the ground across the field, each cutting its crater and
  // scorching its rim, and time for the blasts to go.
  static void Bombard(Runtime& rt, int map) {
    auto* ground = Game::instance->grounds[static_cast<std::size_t>(map)]->GetComponent<DestructibleSprite>();
    ASSERT_NE(ground, nullptr);
    const long long solid = ground->binaryImageView().Count();
    const BattleTemplates t = BattleTemplates::Make();
    for (float x = -16; x <= 16; x += 4) {
      GameObject* shell = rt.Instantiate(t.shell, Vec3{x, 9, 0});
      shell->layer = Layers::NameToLayer("Player");
      shell->GetComponent<Rigidbody2D>()->SetVelocity(Vec2{0, -12});
      shell->GetComponent<Bullet>()->velocity = Vec3{0, -12, 0};
    }
    rt.RunFrames(120, kDt);
    EXPECT_LT(ground->binaryImageView().Count(), solid - 9 * 1500) << "nine craters cut";
  }

  void Save(const std::vector<Color32>& px, const std::string& name) {
    const fs::path dir = fs::path(HF_BINARY_DIR) / "screens";
    fs::create_directories(dir);
    std::vector<std::uint8_t> rgba;
    for (int y = display->height() - 1; y >= 0; --y)
      for (int x = 0; x < display->width(); ++x) {
        const Color32 c = px[static_cast<std::size_t>(y) * display->width() + x];
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    std::string why;
    SavePngFile(dir / name, display->width(), display->height(), rgba, why);
  }

  std::unique_ptr<Display> display;
};

TEST_P(SecondBattle, FirstFrameIsThatOfAFirstBattleOnTheSameSeedAndGround) {
  const int map = GetParam();
  std::vector<Color32> first;
  {
    std::unique_ptr<Runtime> rt = NewRun();
    first = StartFromMenu(*rt, map, kSeed);
  }
  ASSERT_FALSE(first.empty());
  for (Again again : {Again::FromResults, Again::FromMenu}) {
    const std::string how = again == Again::FromResults ? "restart" : "menu";
    SCOPED_TRACE(how);
    std::unique_ptr<Runtime> rt = NewRun();
    StartFromMenu(*rt, map, kSeed + 1);
    Bombard(*rt, map);
    std::vector<Color32> second;
    if (again == Again::FromResults) {
      Game::instance->GameOver(false);
      rt->RunFrames(4, kDt);
      GameOver* over = nullptr;
      for (const auto& o : rt->objects())
        if (auto* g = o->GetComponent<GameOver>()) over = g;
      ASSERT_NE(over, nullptr);
      rt->random().Seed(kSeed);
      over->ReStart();
      second = FirstFrame(*rt);
    } else {
      Game::instance->BackHome();
      rt->RunFrames(4, kDt);
      second = StartFromMenu(*rt, map, kSeed);
    }
    ASSERT_EQ(second.size(), first.size());
    int differ = 0;
    for (std::size_t i = 0; i < first.size(); ++i) differ += !(first[i] == second[i]);
    EXPECT_EQ(differ, 0) << "pixels";
    if (differ) {
      Save(first, "second-battle-" + std::to_string(map) + "-first.png");
      Save(second, "second-battle-" + std::to_string(map) + "-" + how + ".png");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGround, SecondBattle, ::testing::Range(0, Grounds::Count()));

}  // namespace
}  // namespace hf
