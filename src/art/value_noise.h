#pragma once
// Smooth 2D value noise: random values on a unit lattice, blended with a smooth curve.
// The same seed always gives the same field, on every machine.
#include <cstdint>

namespace hf {

class ValueNoise {
 public:
  explicit ValueNoise(uint32_t seed = 1) : seed_(seed) {}

  // 0..1 at a point measured in lattice cells.
  float At(float x, float y) const;
  // Octaves of finer noise added at `gain` times the strength each (0..1).
  float Fractal(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
  // 0..1 for one lattice point.
  float Lattice(int x, int y) const;

  uint32_t seed() const { return seed_; }

 private:
  uint32_t seed_;
};

}  // namespace hf
