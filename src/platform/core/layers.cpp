/*
 * Maps layer names to numbers and bits through one table shared by the whole program, where a
 * number without a name holds an empty string.
 */
#include "platform/core/layers.h"

#include <array>

namespace hf {

namespace {
std::array<std::string, Layers::kCount>& Names() {
  // The game's layers are fixed for the whole program.
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Player";
    n[9] = "Enemy";
    n[10] = "Ground";
    n[11] = "Level";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed number, 3.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
  // Layer 0 keeps its name, and numbers outside the table are ignored.
  if (layer <= 0 || layer >= kCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // "Player" and "Enemy" are 8 and 9, so their mask is 0x100 | 0x200 = 0x300.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace hf
