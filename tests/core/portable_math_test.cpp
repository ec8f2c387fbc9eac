// The game's own elementary functions: as accurate as the C library's (within a few units in the
// last place in double, the correctly rounded value in float), IEEE's special values, and results
// pinned to the bit, since a replay recorded on one platform plays back on another only while they
// stay the same.
#include "platform/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace hf {
namespace {

int64_t UlpsApart(double a, double b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  int64_t ia = 0, ib = 0;
  std::memcpy(&ia, &a, 8);
  std::memcpy(&ib, &b, 8);
  if (ia < 0) ia = std::numeric_limits<int64_t>::min() - ia;
  if (ib < 0) ib = std::numeric_limits<int64_t>::min() - ib;
  return ia > ib ? ia - ib : ib - ia;
}

TEST(PortableMath, AgreesWithTheCLibraryToAFewUlpsAndRoundsFloatsCorrectly) {
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> angle(-400, 400), unit(-1, 1), power(-700, 700), positive(1e-6, 1e6);
  int64_t worst[8] = {};
  int floatMisses = 0;
  for (int i = 0; i < 200000; ++i) {
    const double a = angle(g), b = angle(g), u = unit(g), e = power(g), p = positive(g);
    const int64_t d[8] = {UlpsApart(pm::Sin(a), std::sin(a)),           UlpsApart(pm::Cos(a), std::cos(a)),
                          UlpsApart(pm::Atan2(a, b), std::atan2(a, b)), UlpsApart(pm::Acos(u), std::acos(u)),
                          UlpsApart(pm::Asin(u), std::asin(u)),         UlpsApart(pm::Exp(e), std::exp(e)),
                          UlpsApart(pm::Log(p), std::log(p)),           UlpsApart(pm::Tan(a), std::tan(a))};
    for (int k = 0; k < 8; ++k) worst[k] = std::max(worst[k], d[k]);
    // The float forms: the double result rounded once, which is the correctly rounded float.
    const float fa = static_cast<float>(a), fb = static_cast<float>(b), fu = static_cast<float>(u);
    floatMisses += pm::Sin(fa) != static_cast<float>(std::sin(static_cast<double>(fa)));
    floatMisses += pm::Cos(fa) != static_cast<float>(std::cos(static_cast<double>(fa)));
    floatMisses +=
        pm::Atan2(fa, fb) != static_cast<float>(std::atan2(static_cast<double>(fa), static_cast<double>(fb)));
    floatMisses += pm::Acos(fu) != static_cast<float>(std::acos(static_cast<double>(fu)));
  }
  const char* names[8] = {"sin", "cos", "atan2", "acos", "asin", "exp", "log", "tan"};
  for (int k = 0; k < 8; ++k) EXPECT_LE(worst[k], 6) << names[k];
  EXPECT_LE(floatMisses, 2) << "of 800000 float results";
}

TEST(PortableMath, SpecialValuesAreIeees) {
  const double inf = std::numeric_limits<double>::infinity();
  const double pi = 3.14159265358979311600;
  EXPECT_TRUE(std::isnan(pm::Sin(inf)));
  EXPECT_TRUE(std::isnan(pm::Acos(1.5)));
  EXPECT_TRUE(std::isnan(pm::Log(-1.0)));
  EXPECT_TRUE(std::isnan(pm::Pow(-2.0, 0.5)));
  EXPECT_EQ(pm::Sin(0.0), 0.0);
  EXPECT_EQ(pm::Cos(0.0), 1.0);
  EXPECT_EQ(pm::Atan2(0.0, -1.0), pi);
  EXPECT_EQ(pm::Atan2(-0.0, -1.0), -pi);
  EXPECT_TRUE(std::signbit(pm::Atan2(-0.0, 1.0)));
  EXPECT_EQ(pm::Atan2(1.0, 0.0), pi / 2);
  EXPECT_EQ(pm::Atan2(-inf, inf), -pi / 4);
  EXPECT_EQ(pm::Acos(-1.0), pi);
  EXPECT_EQ(pm::Exp(0.0), 1.0);
  EXPECT_EQ(pm::Exp(1000.0), inf);
  EXPECT_EQ(pm::Exp(-1000.0), 0.0);
  EXPECT_EQ(pm::Log(1.0), 0.0);
  EXPECT_EQ(pm::Log(0.0), -inf);
  EXPECT_EQ(pm::Pow(3.0, 2.0), 9.0) << "small whole powers are exact";
  EXPECT_EQ(pm::Pow(-2.0, 3.0), -8.0);
  EXPECT_EQ(pm::Pow(2.0, -2.0), 0.25);
  EXPECT_EQ(pm::Pow(0.0, -1.0), inf);
  EXPECT_EQ(pm::Pow(-1.0, inf), 1.0);
  EXPECT_EQ(pm::Pow(123.0, 0.0), 1.0);
}

// One number for many results, bit for bit. It changes only when the functions do, and then every
// saved replay of the old version stops replaying the same: raise the replay format's version.
TEST(PortableMath, ResultsArePinnedToTheBit) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (int i = -2000; i <= 2000; ++i) {
    const float x = static_cast<float>(i) * 0.0137f;
    mix(pm::Sin(x));
    mix(pm::Cos(x));
    mix(pm::Atan2(x, 0.7f - x));
    mix(pm::Acos(std::fmod(x, 1.0f)));
    mix(pm::Exp(x * 0.1f));
    mix(pm::Pow(std::fabs(x) + 0.5f, 1.7f));
  }
  EXPECT_EQ(h, 17661879162078861866ull) << "digest of the pinned results";
}

}  // namespace
}  // namespace hf
