#include "platform/core/portable_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace hf::pm {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// pi/2 in four parts; each of the first three has 33 significant bits, so k times it is exact for
// the multiples of pi/2 a game ever turns through (|k| < 2^20).
constexpr double kPio2_1 = 1.57079632673412561417e+00;
constexpr double kPio2_2 = 6.07710050630396597660e-11;
constexpr double kPio2_3 = 2.02226624871116645580e-21;
constexpr double kPio2_3t = 8.47842766036889956997e-32;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 and pi as a double and what it leaves out.
constexpr double kPio2Hi = 1.57079632679489655800e+00;
constexpr double kPio2Lo = 6.12323399573676603587e-17;
constexpr double kPiHi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;
// ln 2 in two parts (the first with 32 significant bits) and its inverse.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// x reduced to r in [-pi/4, pi/4] with x = r + k pi/2; returns k mod 4.
int ReduceQuarter(double x, double& r) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  r = x - k * kPio2_1;
  r -= k * kPio2_2;
  r -= k * kPio2_3;
  r -= k * kPio2_3t;
  // k is a whole number; its last two bits pick the quadrant (also for negative k).
  const double q = k - 4.0 * std::floor(k * 0.25);
  return static_cast<int>(q);
}

// sin r and cos r on [-pi/4, pi/4], by their series: the terms left out are below 1e-19.
double SinSeries(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 +
                     z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0 +
                                                 z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
  return r + r * z * p;
}

double CosSeries(double r) {
  const double z = r * r;
  const double p =
      1.0 / 24 +
      z * (-1.0 / 720 +
           z * (1.0 / 40320 +
                z * (-1.0 / 3628800 + z * (1.0 / 479001600.0 +
                                           z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0 +
                                                                            z * (-1.0 / 6402373705728000.0)))))));
  return 1.0 - (0.5 * z - z * z * p);
}

// The series' coefficients, worked out by the compiler (each a correctly rounded quotient).
struct Coefficients {
  double atan[13];   // (-1)^k / (2k + 1)
  double atanh[12];  // 1 / (2k + 1)
  double exp[14];    // 1 / k!
};
constexpr Coefficients MakeCoefficients() {
  Coefficients c{};
  for (int k = 0; k < 13; ++k) c.atan[k] = ((k % 2) ? -1.0 : 1.0) / (2 * k + 1);
  for (int k = 0; k < 12; ++k) c.atanh[k] = 1.0 / (2 * k + 1);
  double f = 1;
  for (int k = 0; k < 14; ++k) {
    if (k > 0) f *= k;
    c.exp[k] = 1.0 / f;
  }
  return c;
}
constexpr Coefficients kC = MakeCoefficients();

// atan t for 0 <= t <= tan(pi/16) by its series: 13 terms leave out less than 1e-18.
double AtanSeries(double t) {
  const double z = t * t;
  double p = kC.atan[12];
  for (int k = 11; k >= 1; --k) p = kC.atan[k] + z * p;
  return t + t * z * p;
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) < 0x1p-27) return x;
  double r = 0;
  switch (ReduceQuarter(x, r)) {
    case 0:
      return SinSeries(r);
    case 1:
      return CosSeries(r);
    case 2:
      return -SinSeries(r);
    default:
      return -CosSeries(r);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) < 0x1p-27) return 1.0;
  double r = 0;
  switch (ReduceQuarter(x, r)) {
    case 0:
      return CosSeries(r);
    case 1:
      return -SinSeries(r);
    case 2:
      return -CosSeries(r);
    default:
      return SinSeries(r);
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) < 0x1p-27) return x;
  double r = 0;
  const int q = ReduceQuarter(x, r);
  const double s = SinSeries(r), c = CosSeries(r);
  return (q % 2 == 0) ? s / c : -c / s;
}

double Atan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a < 0x1p-27) return x;
  double result = 0;
  if (a > 1) {
    // atan a = pi/2 - atan(1/a); an infinite a gives pi/2.
    const double t = 1.0 / a;
    double u = t / (1.0 + std::sqrt(1.0 + t * t));
    u = u / (1.0 + std::sqrt(1.0 + u * u));
    result = (kPio2Hi - 4.0 * AtanSeries(u)) + kPio2Lo;
  } else {
    // Two halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring a below tan(pi/16).
    double u = a / (1.0 + std::sqrt(1.0 + a * a));
    u = u / (1.0 + std::sqrt(1.0 + u * u));
    result = 4.0 * AtanSeries(u);
  }
  return std::signbit(x) ? -result : result;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool negY = std::signbit(y);
  auto sign = [&](double v) { return negY ? -v : v; };
  if (y == 0) return std::signbit(x) ? sign(kPiHi + kPiLo) : y;
  if (x == 0) return sign(kPio2Hi + kPio2Lo);
  if (std::isinf(x)) {
    if (std::isinf(y)) return sign(std::signbit(x) ? 3 * (kPio2Hi / 2) : kPio2Hi / 2);
    return std::signbit(x) ? sign(kPiHi + kPiLo) : sign(0.0);
  }
  if (std::isinf(y)) return sign(kPio2Hi + kPio2Lo);
  const double t = Atan(std::fabs(y) / std::fabs(x));
  if (!std::signbit(x)) return sign(t);
  return sign((kPiHi - t) + kPiLo);
}

double Asin(double x) {
  if (!(std::fabs(x) <= 1)) return kNaN;
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (!(std::fabs(x) <= 1)) return kNaN;
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893383973096) return kInf;
  if (x < -745.13321910194110842) return 0.0;
  if (std::fabs(x) < 0x1p-54) return 1.0 + x;
  // x = k ln2 + r with |r| <= ln2 / 2; e^r by its series (14 terms leave out less than 1e-17).
  const double k = std::floor(x * kInvLn2 + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  double p = kC.exp[13];
  for (int n = 12; n >= 0; --n) p = kC.exp[n] + r * p;
  return std::ldexp(p, static_cast<int>(k));
}

double Log(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2;
    --e;
  }
  // log m = 2 atanh f with f = (m - 1) / (m + 1), |f| <= 0.1716: 12 terms of the series.
  const double f = (m - 1.0) / (m + 1.0);
  const double s = f * f;
  double p = kC.atanh[11];
  for (int k = 10; k >= 1; --k) p = kC.atanh[k] + s * p;
  const double logm = 2.0 * f + 2.0 * f * s * p;
  const double de = static_cast<double>(e);
  return de * kLn2Hi + (de * kLn2Lo + logm);
}

double Pow(double x, double y) {
  if (y == 0 || x == 1) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const double ax = std::fabs(x);
  if (ax == 1 && std::isinf(y)) return 1.0;
  const bool yInteger = std::isfinite(y) && std::floor(y) == y;
  const bool yOdd = yInteger && std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0;
  if (x == 0) {
    const double z = y > 0 ? 0.0 : kInf;
    return (yOdd && std::signbit(x)) ? -z : z;
  }
  if (x < 0 && !yInteger && std::isfinite(x)) return kNaN;
  // Small whole powers by squaring: exact where the result is (pow(3, 2) is 9, not 8.999...).
  if (yInteger && std::fabs(y) <= 64 && std::isfinite(x)) {
    unsigned n = static_cast<unsigned>(std::fabs(y));
    double base = ax, m = 1;
    while (n) {
      if (n & 1u) m *= base;
      base *= base;
      n >>= 1;
    }
    if (y < 0) m = 1.0 / m;
    return (x < 0 && yOdd) ? -m : m;
  }
  // Otherwise e^(y log x): good to about 1e-14 in double, so the float form is nearly always the
  // correctly rounded value.
  const double m = Exp(y * Log(ax));
  return (x < 0 && yOdd) ? -m : m;
}

}  // namespace hf::pm

extern "C" {
float hf_sinf(float x) { return hf::pm::Sin(x); }
float hf_cosf(float x) { return hf::pm::Cos(x); }
float hf_atan2f(float y, float x) { return hf::pm::Atan2(y, x); }
}
