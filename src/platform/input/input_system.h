#pragma once
// The input service: at the start of each frame it applies the pointer and key events queued since
// the previous frame (injected ones first, then the window's, when SDL video is running) and
// exposes the resulting state to Input.
//
// Within one frame a pointer or key can change state at most once each way: an event that would
// undo a change already made in this frame (a press and its release in the same frame) waits for
// the next frame, together with everything queued after it, so a quick tap is still seen as a
// press in one frame and a release in the next.
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace hf {

// One change of input as a frame's read applied it. A battle's replay is these, frame by frame.
struct InputEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Resize };
  Kind kind = Kind::Down;
  int id = 0;  // pointer id, or the key's index
  Vec2 pos;    // pointer position; for Resize the screen's new width and height
  bool operator==(const InputEvent&) const = default;
};

// What is held at a moment: pointers down and keys down (a battle's replay starts from it).
struct HeldInput {
  struct PointerAt {
    int id = 0;
    Vec2 position;
    bool operator==(const PointerAt&) const = default;
  };
  std::vector<PointerAt> pointers;  // in the order they went down
  std::vector<int> keys;            // key indices
  Vec2 mouse;                       // where pointer 0 was last seen
  bool operator==(const HeldInput&) const = default;
};

class InputSystem : public RuntimeService {
 public:
  explicit InputSystem(Runtime& rt);

  void FrameBegin() override;

  // --- queueing (InputInjector and the SDL reader use these) ---
  void QueuePointerDown(int id, Vec2 screenPos);
  void QueuePointerMove(int id, Vec2 screenPos);
  void QueuePointerUp(int id);
  void QueueKeyDown(Key k);
  void QueueKeyUp(Key k);
  size_t queuedEventCount() const { return queue_.size(); }

  // --- state of this frame ---
  const std::vector<Touch>& touches() const { return touches_; }
  bool mouseButton(int b) const;
  bool mouseButtonDown(int b) const;
  bool mouseButtonUp(int b) const;
  Vec2 mousePosition() const { return mousePosition_; }
  bool key(Key k) const { return keys_[Index(k)].held; }
  bool keyDown(Key k) const { return keys_[Index(k)].down; }
  bool keyUp(Key k) const { return keys_[Index(k)].up; }

  // --- replays ---
  // Everything this frame's read applied, in order, with a Resize first when the screen's size
  // changed since the previous frame's read.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
  HeldInput Held() const;
  // Starts over from `held` (pointers down, not pressed this frame; keys down).
  void Restore(const HeldInput& held);
  // While set, each frame's input is what `source` gives for it, and nothing else: injected
  // events wait, and the window's pointer and key events are dropped (it still closes).
  void SetPlayback(std::function<std::vector<InputEvent>()> source) { playback_ = std::move(source); }
  bool playingBack() const { return static_cast<bool>(playback_); }

  // The window asked to close.
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }

  // --- the window ---
  // Reads SDL events each frame while SDL video is initialised (default on). Tests that drive
  // input only by injection can turn it off.
  void SetPollSdl(bool on) { pollSdl_ = on; }
  // The window and renderer whose coordinates we convert: SDL reports the mouse in window
  // coordinates, which on a high-DPI window are smaller than the renderer's output pixels.
  void AttachWindow(SDL_Window* window, SDL_Renderer* renderer);
  // The same, finding the window from the renderer (an offscreen renderer has none: scale 1).
  void AttachRenderer(SDL_Renderer* renderer);
  // Output pixels per window coordinate; set by the display when it knows better (1 by default,
  // recomputed on resize when a window is attached).
  void SetPointerScale(float sx, float sy) { scale_ = {sx, sy}; }
  Vec2 pointerScale() const { return scale_; }
  // Every SDL event read is also passed here (the display watches for its own keys and resizes).
  void AddRawEventListener(std::function<void(const SDL_Event&)> f) { rawListeners_.push_back(std::move(f)); }

 private:
  using Kind = InputEvent::Kind;
  using Queued = InputEvent;
  struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 previous;  // position at the previous frame's read
    bool down = false;
    bool began = false;  // went down this frame
    bool ended = false;  // went up this frame
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  static int Index(Key k) { return static_cast<int>(k); }

  void PollSdl();
  void HandleSdlEvent(const SDL_Event& e);
  // Pointer scale and screen size from a window's size in points and in output pixels.
  void UpdateScaleAndScreen(SDL_Window* window);
  Vec2 WindowToScreen(float wx, float wy) const;
  // Applies one event; false if it must wait for the next frame.
  bool Apply(const Queued& q);
  Pointer* FindPointer(int id);
  int FingerIdFor(long long sdlFinger, bool create);

  std::deque<Queued> queue_;
  std::vector<InputEvent> frameEvents_;
  std::function<std::vector<InputEvent>()> playback_;
  int lastWidth_ = -1, lastHeight_ = -1;  // the screen at the previous frame's read
  std::vector<Pointer> pointers_;         // in the order they went down
  std::vector<Touch> touches_;
  std::array<KeyState, kKeyCount> keys_{};
  Vec2 mousePosition_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  bool quitRequested_ = false;
  bool pollSdl_ = true;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Vec2 scale_{1, 1};
  std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> our pointer id
  std::vector<std::function<void(const SDL_Event&)>> rawListeners_;
};

}  // namespace hf
