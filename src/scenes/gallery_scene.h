#pragma once
// A tool scene that shows what the drawing and interface layers can do: rotated, mirrored and
// tinted sprites, a mesh, every widget with Latin and CJK text, and the joystick.
namespace hf {
class Runtime;
void BuildGalleryScene(Runtime& rt);
}  // namespace hf
