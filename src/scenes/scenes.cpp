/*
 * Gives the runtime a number, a name and a build function for the menu, battle, results, gallery
 * and sandbox scenes; the builders are passed as functions and not called here.
 */
#include "scenes/scenes.h"

#include "frontend/scene_names.h"
#include "platform/core/runtime.h"
#include "scenes/battle_scene.h"
#include "scenes/gallery_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/results_scene.h"
#include "scenes/sandbox_scene.h"

namespace hf {

void RegisterScenes(Runtime& rt) {
  rt.RegisterScene(kMenuScene, "menu", BuildMenuScene);
  rt.RegisterScene(kBattleScene, "battle", BuildBattleScene);
  rt.RegisterScene(kResultsScene, "results", BuildResultsScene);
  rt.RegisterScene(kGalleryScene, "gallery", BuildGalleryScene);
  rt.RegisterScene(kSandboxScene, "sandbox", BuildSandboxScene);
}

}  // namespace hf
