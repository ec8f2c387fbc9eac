#include "scenes/scenes.h"

#include "platform/core/runtime.h"
#include "scenes/gallery_scene.h"

namespace hf {

// Tool scenes sit far from the game's numbers.
constexpr int kGalleryScene = 100;

void RegisterScenes(Runtime& rt) { rt.RegisterScene(kGalleryScene, "gallery", BuildGalleryScene); }

}  // namespace hf
