#pragma once
// Vector comparisons for tests: each component within a tolerance, and vectors printed as
// "(x, y, z)" in failure messages instead of their bytes.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/math.h"

namespace hf {

// Found by GoogleTest through the vectors' own namespace.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace test {

inline void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << "x of " << testing::PrintToString(got);
  EXPECT_NEAR(got.y, want.y, tol) << "y of " << testing::PrintToString(got);
}

inline void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << "x of " << testing::PrintToString(got);
  EXPECT_NEAR(got.y, want.y, tol) << "y of " << testing::PrintToString(got);
  EXPECT_NEAR(got.z, want.z, tol) << "z of " << testing::PrintToString(got);
}

}  // namespace test
}  // namespace hf
