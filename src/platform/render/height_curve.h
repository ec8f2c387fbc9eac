#pragma once
// A curve of keys (time, value, incoming and outgoing slope), evaluated as a cubic Hermite between
// neighbouring keys and held at the first or last key's value outside them. Used for profiles
// set in the scene (the height of a ridge along its length).
#include <initializer_list>
#include <vector>

namespace hf {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (value per unit of time) arriving at the key
  float outTangent = 0;  // slope leaving it
};

class HeightCurve {
 public:
  HeightCurve() = default;
  // Keys in any order; they are kept sorted by time. Keys with the same time keep their order.
  HeightCurve(std::initializer_list<CurveKey> keys);
  explicit HeightCurve(std::vector<CurveKey> keys);
  // The same value everywhere.
  static HeightCurve Constant(float value);

  void AddKey(CurveKey key);
  const std::vector<CurveKey>& keys() const { return keys_; }

  // 0 with no keys; the key's value with one.
  float Evaluate(float t) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace hf
