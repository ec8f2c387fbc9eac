#pragma once
// One random engine for the whole game, seeded by the command line, so headless runs repeat.
#include <cstdint>
#include <random>

namespace hf {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform integer in [lo, hi); lo when hi <= lo.
  int Range(int lo, int hi);
  // Uniform float in [lo, hi], both ends included.
  float Range(float lo, float hi);
  // The engine's next 64 bits (a battle's own seed is drawn so).
  uint64_t Next() { return engine_(); }
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

// Static access to the current runtime's engine.
class Random {
 public:
  static int Range(int lo, int hi);
  static float Range(float lo, float hi);
  static float Value();
};

}  // namespace hf
