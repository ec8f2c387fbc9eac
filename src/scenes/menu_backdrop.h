#pragma once
// The landscape behind the menu and the results screen: a ground look's sky, hills and ground
// strip, a few clouds and two tanks facing each other, seen by the scene's camera.
namespace hf {

class Runtime;

class MenuBackdrop {
 public:
  // Builds the camera and the landscape of ground look `look`.
  static void Build(Runtime& rt, int look);
};

}  // namespace hf
