#pragma once
// Turns real time into whole game frames. The game always advances in frames of exactly 1/60 s,
// on every screen, as a headless run does; a window or the page asks, before each draw, how many
// frames the real time since the last draw is worth, runs them, then draws. So a 30, 60 or 120 Hz
// screen plays the same battle, only seen more or less often.
//
// After a stall (a slow frame, a window dragged, a tab in the background) at most a few frames
// are run before the next draw and the rest of the time is dropped: the game slows down rather
// than jumping ahead unseen.
namespace hf {

class FramePacer {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
  // The most real-time frames run before one draw.
  static constexpr int kMaxFramesPerDraw = 4;

  // The frames due for `realSeconds` since the last call (0 to kMaxFramesPerDraw); what is left
  // over carries to the next call. Negative or absurd times count as none.
  int Due(double realSeconds);
  // Forgets the time carried over (after a pause of the loop itself).
  void Reset() { carried_ = 0; }

 private:
  double carried_ = 0;  // frames' worth of real time not yet run
};

}  // namespace hf
