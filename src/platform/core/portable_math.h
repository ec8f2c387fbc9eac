#pragma once
// The elementary functions the simulation uses, computed the same to the last bit on every
// platform the game runs on (the desktop's x86-64 and the browser's WebAssembly).
//
// Basic IEEE operations (+ - * /, sqrt, floor, comparisons) give the same results everywhere;
// the C libraries' sin, cos, atan2, exp and pow do not, since each library rounds its own way. These
// are written from those basic operations alone, in double precision (argument reduction with a
// pi/2 split in three parts, then the series of the reduced argument), which is a little more than a
// float needs, so the float forms are nearly always the correctly rounded value. Compiled with
// -ffp-contract=off, like everything else, so no fused multiply-add changes a rounding.
//
// Box2D uses them too: it is built from source with its user settings header mapping sinf, cosf and
// atan2f onto the C entry points below.
namespace hf::pm {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);  // NaN outside [-1, 1]
double Acos(double x);  // NaN outside [-1, 1]
double Exp(double x);
double Log(double x);
double Pow(double x, double y);

inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
inline float Atan2(float y, float x) {
  return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
inline float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
inline float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
inline float Pow(float x, float y) {
  return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace hf::pm

// For libraries built to use the same math (Box2D's b2_user_settings.h).
extern "C" {
float hf_sinf(float x);
float hf_cosf(float x);
float hf_atan2f(float y, float x);
}
