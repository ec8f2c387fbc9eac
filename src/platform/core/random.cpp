#include "platform/core/random.h"

#include "platform/core/runtime.h"

namespace hf {

int RandomSource::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection keeps the draw uniform and independent of the standard library's distributions.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do {
    v = engine_();
  } while (v >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float RandomSource::Range(float lo, float hi) {
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  uint64_t bits = engine_() >> 40;
  float u = static_cast<float>(bits) / 16777215.0f;
  return lo + (hi - lo) * u;
}

int Random::Range(int lo, int hi) { return Runtime::Current().random().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Runtime::Current().random().Range(lo, hi); }
float Random::Value() { return Runtime::Current().random().Value(); }

}  // namespace hf
