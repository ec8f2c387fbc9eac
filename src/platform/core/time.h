#pragma once
// Game time of the current runtime.
namespace hf {

struct Clock {
  float deltaTime = 1.0f / 60.0f;  // this frame's time, seconds
  float fixedDeltaTime = 0.02f;    // one physics step
  double time = 0;                 // game time since the runtime started
  double sceneStartTime = 0;       // game time when the current scene was loaded
  long frameCount = 0;             // frames completed
  int targetFrameRate = 60;
  // Paused: no time passes, no physics step, no delayed call or routine is due, and only the
  // components that run while paused get their per-frame hooks. A scene load ends a pause.
  bool paused = false;
  // Frames run for each frame drawn: above 1 the game plays faster than real time, each frame
  // still the same fixed length, so what happens does not change, only how soon it is seen.
  int framesPerDraw = 1;
};

// Static access for game code, reading the current runtime's clock.
class Time {
 public:
  static float DeltaTime();
  static float FixedDeltaTime();
  static double Now();
  static double SceneTime();  // seconds since the current scene was loaded
  static long FrameCount();
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  static void SetPaused(bool paused);
  static bool IsPaused();
  static void SetFramesPerDraw(int frames);  // at least 1
  static int FramesPerDraw();
};

}  // namespace hf
