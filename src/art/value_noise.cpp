/*
 * Hashes whole-number lattice points to repeatable values, blends the four around a point, and
 * sums scaled copies for finer detail.
 */
#include "art/value_noise.h"

#include <cmath>

namespace hf {

namespace {
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}
// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

float ValueNoise::Lattice(int x, int y) const {
  const uint32_t h =
      Mix(static_cast<uint32_t>(x) * 0x8da6b343U ^ Mix(static_cast<uint32_t>(y) * 0xd8163841U ^ seed_));
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float ValueNoise::At(float x, float y) const {
  // Floor, not truncation, keeps negative points in the right cell: -0.25 lies in cell -1 at
  // fraction 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
  const float c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
  const float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
  return bottom + (top - bottom) * ty;
}

float ValueNoise::Fractal(float x, float y, int octaves, float lacunarity, float gain) const {
  float sum = 0, norm = 0, amp = 1, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is shifted so lattice points do not line up across octaves.
    sum += amp * At(x * freq + 17.3f * o, y * freq - 9.1f * o);
    norm += amp;
    amp *= gain;
    freq *= lacunarity;
  }
  // Dividing by the summed strengths keeps the range: three octaves at gain 0.5 divide by 1.75.
  // Zero octaves give the midpoint.
  return norm > 0 ? sum / norm : 0.5f;
}

}  // namespace hf
