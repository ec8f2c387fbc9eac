#include "scenes/scenes.h"

#include "platform/core/runtime.h"
#include "scenes/battle_scene.h"
#include "scenes/gallery_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/results_scene.h"
#include "scenes/sandbox_scene.h"

namespace hf {

// Tool scenes sit far from the game's numbers.
constexpr int kGalleryScene = 100;
constexpr int kSandboxScene = 101;

void RegisterScenes(Runtime& rt) {
  rt.RegisterScene(0, "menu", BuildMenuScene);
  rt.RegisterScene(1, "battle", BuildBattleScene);
  rt.RegisterScene(2, "results", BuildResultsScene);
  rt.RegisterScene(kGalleryScene, "gallery", BuildGalleryScene);
  rt.RegisterScene(kSandboxScene, "sandbox", BuildSandboxScene);
}

}  // namespace hf
