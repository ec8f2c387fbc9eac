#pragma once
// Layers: up to 32 names with numbers, and masks of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hf {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The number of a layer name; -1 when no such layer exists.
  static int NameToLayer(std::string_view name);
  // The name of a layer number; "" when it has none.
  static std::string LayerToName(int layer);
  // Registers a name for a number (scene data); the built-in "Default" is layer 0.
  static void Define(int layer, std::string name);
  // Mask with the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace hf
