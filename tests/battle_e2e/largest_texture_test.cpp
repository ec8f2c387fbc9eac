// Drawn with the renderer's textures held to 2048 pixels a side (less than the grounds' 4400, as
// on many phones), every ground in the battle's view and in the overview, and the menu, show the
// same picture as with no limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/ground_art.h"
#include "art/grounds.h"
#include "battle/game.h"
#include "battle/my_camera.h"
#include "frontend/begin.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/render/display.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

constexpr float kDt = 1.0f / 60;

class LargestTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::ConfigureInMemory();
    AudioSystem::SetSilent(true);
    display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
    ASSERT_TRUE(display);
    rt.Service<InputSystem>().SetPollSdl(false);
    rt.Service<AudioSystem>();
    rt.Service<UiSystem>().AttachTo(*display);
    Screen::SetSize(1280, 720);
    RegisterScenes(rt);
    rt.LoadSceneNow(kMenuScene);
    rt.RunFrames(3, kDt);
  }
  void TearDown() override { SettingsStore::ConfigureInMemory(); }

  // The frame drawn afresh (every texture's copy made again) with textures up to `largest`.
  std::vector<Color32> DrawnWith(int largest) {
    Texture::ForgetRenderer(display->renderer());
    Texture::SetLargestTexture(display->renderer(), largest);
    display->DrawFrame(rt);
    return display->ReadPixels();
  }
  // The frame held to 2048 against the frame with no limit: the pixels that differ.
  int Differ() {
    const std::vector<Color32> whole = DrawnWith(Texture::kNoLimit), held = DrawnWith(2048);
    int n = 0;
    for (size_t i = 0; i < whole.size(); ++i) n += !(whole[i] == held[i]);
    return n;
  }

  Runtime rt;
  std::unique_ptr<Display> display;
};

TEST_F(LargestTexture, EveryGroundAndTheMenuLookTheSameHeldTo2048) {
  EXPECT_EQ(Differ(), 0) << "the menu";
  for (int map = 0; map < Grounds::Count(); ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    Begin* begin = nullptr;
    for (const auto& o : rt.objects())
      if (auto* b = o->GetComponent<Begin>()) begin = b;
    ASSERT_NE(begin, nullptr);
    begin->StartGame(map);
    rt.RunFrames(30, kDt);
    ASSERT_TRUE(Game::instance);
    EXPECT_EQ(Differ(), 0) << "the battle's view";
    MyCamera* camera = nullptr;
    for (const auto& o : rt.objects())
      if (auto* c = o->GetComponent<MyCamera>()) camera = c;
    ASSERT_NE(camera, nullptr);
    camera->SetScaleView();
    rt.RunFrames(90, kDt);
    EXPECT_EQ(Differ(), 0) << "the overview";
    Game::instance->BackHome();
    rt.RunFrames(4, kDt);
  }
}

}  // namespace
}  // namespace hf
