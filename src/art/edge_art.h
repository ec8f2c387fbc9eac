#pragma once
// What lies past the battlefield: a rock wall at either end of the ground and the bedrock under
// it. The camera may look past the destructible strip (wide screens, a tank at the edge, a shell
// falling away), and it should find more world there, never the sky under a cut-off ground.
// Both are painted in the colours of the ground they frame and kept for the run.
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class EdgeArt {
 public:
  static constexpr float kPixelsPerUnit = 25;
  // The wall: kWallWidth x kWallHeight units, its pivot at the bottom of its inner (left) side;
  // it rises from the bottom to a ragged top kWallHeight up, higher the further out it goes.
  // Mirror it for the left end of the field.
  static constexpr float kWallWidth = 40, kWallHeight = 44;
  // The face near the inner side stands this high above the pivot at its lowest.
  static constexpr float kWallInnerTop = 36;
  static SpritePtr Wall(Color rock, Color cap, Color edge);
  // A plain block of deep soil with faint layers, kBedrockWidth x kBedrockHeight units, pivot at
  // its top middle.
  static constexpr float kBedrockWidth = 130, kBedrockHeight = 30;
  static SpritePtr Bedrock(Color soil);
};

}  // namespace hf
