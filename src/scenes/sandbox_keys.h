#pragma once

// Keyboard switches for the terrain sandbox: each key sets one diagnostic view on every
// destructible sprite in the scene (the ground and any pieces), which acts on the next frame.
//   R refresh  B bit image  E erosion  D dilation  S outline  W outline again
//   V traced paths  O long paths  C full rebuild

#include "platform/core/component.h"

namespace hf {

class SandboxKeys : public Component {
 public:
  void OnFrame() override;
};

}  // namespace hf
