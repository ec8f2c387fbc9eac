// Box2D's own place for a program's settings (B2_USER_SETTINGS; see b2_settings.h): the library's
// defaults, kept as they are, and one change: its sinf, cosf and atan2f are the game's portable ones
// (platform/core/portable_math.h), so a body turns to the same bits on the desktop and in the
// browser. b2_math.h has included <math.h> before it reaches this file, so only Box2D's own uses
// of those names are renamed.
#ifndef HF_B2_USER_SETTINGS_H
#define HF_B2_USER_SETTINGS_H

#include <math.h>
#include <stdarg.h>
#include <stdint.h>

extern "C" {
float hf_sinf(float x);
float hf_cosf(float x);
float hf_atan2f(float y, float x);
}
#define sinf hf_sinf
#define cosf hf_cosf
#define atan2f hf_atan2f

#define b2_lengthUnitsPerMeter 1.0f
#define b2_maxPolygonVertices 8

struct B2_API b2BodyUserData {
  b2BodyUserData() { pointer = 0; }
  uintptr_t pointer;
};
struct B2_API b2FixtureUserData {
  b2FixtureUserData() { pointer = 0; }
  uintptr_t pointer;
};
struct B2_API b2JointUserData {
  b2JointUserData() { pointer = 0; }
  uintptr_t pointer;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);
inline void* b2Alloc(int32 size) { return b2Alloc_Default(size); }
inline void b2Free(void* mem) { b2Free_Default(mem); }

B2_API void b2Log_Default(const char* string, va_list args);
inline void b2Log(const char* string, ...) {
  va_list args;
  va_start(args, string);
  b2Log_Default(string, args);
  va_end(args);
}

#endif
