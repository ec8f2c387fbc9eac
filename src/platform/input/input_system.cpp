#include "platform/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/screen.h"

namespace hf {

namespace {

std::optional<Key> KeyFromSdl(SDL_Keycode k) {
  // The number row: SDL's codes for 1 to 9 follow each other, as ours do.
  if (k >= SDLK_1 && k <= SDLK_9) return NumberKey(static_cast<int>(k - SDLK_1) + 1);
  switch (k) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_F11:
      return Key::F11;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    case SDLK_b:
      return Key::B;
    case SDLK_c:
      return Key::C;
    case SDLK_e:
      return Key::E;
    case SDLK_o:
      return Key::O;
    case SDLK_r:
      return Key::R;
    case SDLK_v:
      return Key::V;
    case SDLK_f:
      return Key::F;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A service is made with its runtime; the input needs nothing of it.
InputSystem::InputSystem(Runtime& /*rt*/) {}

void InputSystem::QueuePointerDown(int id, Vec2 p) { queue_.push_back({Kind::Down, id, p}); }
void InputSystem::QueuePointerMove(int id, Vec2 p) { queue_.push_back({Kind::Move, id, p}); }
void InputSystem::QueuePointerUp(int id) { queue_.push_back({Kind::Up, id, {}}); }
void InputSystem::QueueKeyDown(Key k) { queue_.push_back({Kind::KeyDown, Index(k), {}}); }
void InputSystem::QueueKeyUp(Key k) { queue_.push_back({Kind::KeyUp, Index(k), {}}); }

bool InputSystem::mouseButton(int b) const { return b == 0 && mouseHeld_; }
bool InputSystem::mouseButtonDown(int b) const { return b == 0 && mouseDown_; }
bool InputSystem::mouseButtonUp(int b) const { return b == 0 && mouseUp_; }

InputSystem::Pointer* InputSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void InputSystem::FrameBegin() {
  // Last frame's lifted pointers are gone now; everything else starts the frame unchanged.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
  for (Pointer& p : pointers_) {
    p.previous = p.position;
    p.began = p.ended = false;
  }
  for (KeyState& k : keys_) k.down = k.up = false;

  if (pollSdl_ && SDL_WasInit(SDL_INIT_VIDEO)) PollSdl();

  frameEvents_.clear();
  if (playback_) {
    // A replay: this frame's input as it was recorded, the screen's size included; what anyone
    // else queued is not part of it.
    queue_.clear();
    for (const InputEvent& e : playback_()) {
      if (e.kind == Kind::Resize) {
        Screen::SetSize(static_cast<int>(e.pos.x), static_cast<int>(e.pos.y));
        frameEvents_.push_back(e);
      } else if (Apply(e)) {
        frameEvents_.push_back(e);
      }
    }
    lastWidth_ = Screen::width();
    lastHeight_ = Screen::height();
  } else {
    if (Screen::width() != lastWidth_ || Screen::height() != lastHeight_) {
      lastWidth_ = Screen::width();
      lastHeight_ = Screen::height();
      frameEvents_.push_back(
          {Kind::Resize, 0, Vec2{static_cast<float>(lastWidth_), static_cast<float>(lastHeight_)}});
    }
    while (!queue_.empty()) {
      if (!Apply(queue_.front())) break;
      frameEvents_.push_back(queue_.front());
      queue_.pop_front();
    }
  }

  touches_.clear();
  for (const Pointer& p : pointers_) {
    Touch t;
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.began ? Vec2{} : p.position - p.previous;
    if (p.began)
      t.phase = TouchPhase::Began;
    else if (p.ended)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    touches_.push_back(t);
  }

  const Pointer* primary = FindPointer(0);
  mouseHeld_ = primary && primary->down;
  mouseDown_ = primary && primary->began;
  mouseUp_ = primary && primary->ended;
}

HeldInput InputSystem::Held() const {
  HeldInput h;
  for (const Pointer& p : pointers_)
    if (p.down) h.pointers.push_back({p.id, p.position});
  for (int i = 0; i < kKeyCount; ++i)
    if (keys_[static_cast<size_t>(i)].held) h.keys.push_back(i);
  h.mouse = mousePosition_;
  return h;
}

void InputSystem::Restore(const HeldInput& held) {
  queue_.clear();
  pointers_.clear();
  for (const HeldInput::PointerAt& p : held.pointers) {
    Pointer np;
    np.id = p.id;
    np.position = np.previous = p.position;
    np.down = true;
    pointers_.push_back(np);
  }
  keys_ = {};
  for (int k : held.keys)
    if (k >= 0 && k < kKeyCount) keys_[static_cast<size_t>(k)].held = true;
  mousePosition_ = held.mouse;
  lastWidth_ = Screen::width();
  lastHeight_ = Screen::height();
}

bool InputSystem::Apply(const Queued& q) {
  switch (q.kind) {
    case Kind::Down: {
      Pointer* p = FindPointer(q.id);
      if (p && p->ended) return false;  // lifted this frame: the new press belongs to the next
      if (q.id == 0) mousePosition_ = q.pos;
      if (p) {  // already down: a repeated press only moves it
        p->position = q.pos;
        return true;
      }
      Pointer np;
      np.id = q.id;
      np.position = np.previous = q.pos;
      np.down = np.began = true;
      pointers_.push_back(np);
      return true;
    }
    case Kind::Move: {
      if (q.id == 0) mousePosition_ = q.pos;  // the mouse is tracked even when no button is held
      if (Pointer* p = FindPointer(q.id); p && p->down) p->position = q.pos;
      return true;
    }
    case Kind::Up: {
      Pointer* p = FindPointer(q.id);
      if (!p || !p->down) return true;  // nothing held under that id
      if (p->began) return false;       // pressed this frame: release it in the next
      p->down = false;
      p->ended = true;
      return true;
    }
    case Kind::KeyDown: {
      if (q.id < 0 || q.id >= kKeyCount) return true;
      KeyState& k = keys_[static_cast<size_t>(q.id)];
      if (k.held) return true;  // auto-repeat
      if (k.up) return false;
      k.held = k.down = true;
      return true;
    }
    case Kind::KeyUp: {
      if (q.id < 0 || q.id >= kKeyCount) return true;
      KeyState& k = keys_[static_cast<size_t>(q.id)];
      if (!k.held) return true;
      if (k.down) return false;
      k.held = false;
      k.up = true;
      return true;
    }
    case Kind::Resize:
      return true;
  }
  return true;
}

// ------------------------------------------------------------------ SDL

void InputSystem::AttachWindow(SDL_Window* window, SDL_Renderer* renderer) {
  window_ = window;
  renderer_ = renderer;
  UpdateScaleAndScreen(window_);
}

void InputSystem::AttachRenderer(SDL_Renderer* renderer) {
  SDL_Window* w = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
  if (!w) {
    window_ = nullptr;
    renderer_ = nullptr;
    scale_ = {1, 1};
    return;
  }
  AttachWindow(w, renderer);
}

void InputSystem::UpdateScaleAndScreen(SDL_Window* window) {
  if (!window) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  // The attached renderer knows its output size best; any other window is asked directly.
  SDL_Renderer* renderer = window == window_ ? renderer_ : nullptr;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
  scale_ = {static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh)};
  // A replay keeps the screen it was recorded on: the battle's layout follows it, not the window.
  if (!playback_) Screen::SetSize(pw, ph);
}

Vec2 InputSystem::WindowToScreen(float wx, float wy) const {
  // Window coordinates run from the top-left; rows count up from the bottom here.
  const float px = wx * scale_.x;
  const float py = wy * scale_.y;
  return {px, static_cast<float>(Screen::height()) - 1.0f - py};
}

int InputSystem::FingerIdFor(long long sdlFinger, bool create) {
  for (auto& [f, id] : fingers_)
    if (f == sdlFinger) return id;
  if (!create) return -1;
  // Fingers take the smallest free id above the mouse's 0.
  int id = 1;
  auto taken = [&](int c) {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](auto& m) { return m.second == c; }) ||
           FindPointer(c) != nullptr;
  };
  while (taken(id)) ++id;
  fingers_.emplace_back(sdlFinger, id);
  return id;
}

void InputSystem::PollSdl() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    HandleSdlEvent(e);
    for (auto& f : rawListeners_) f(e);
  }
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  // A replay plays its own input; the window only closes or changes size.
  if (playback_ && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) return;
  switch (e.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // With no window attached, the resized one still keeps the screen size and scale right.
        UpdateScaleAndScreen(window_ ? window_ : SDL_GetWindowFromID(e.window.windowID));
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases that happen in another window never reach us; let go of every key.
        for (int i = 0; i < kKeyCount; ++i)
          if (keys_[static_cast<size_t>(i)].held) QueueKeyUp(static_cast<Key>(i));
      }
      break;
    // The mouse is pointer 0. Mouse events that SDL makes up from touches are skipped: the finger
    // itself arrives as a touch.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        QueuePointerDown(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        QueuePointerMove(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        QueuePointerUp(0);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        QueuePointerMove(0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
      // Finger coordinates are 0..1 across the window, from the top-left.
      const Vec2 pos{e.tfinger.x * static_cast<float>(Screen::width()),
                     (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        QueuePointerDown(FingerIdFor(finger, true), pos);
      } else {
        const int id = FingerIdFor(finger, false);
        if (id < 0) break;
        QueuePointerMove(id, pos);
        if (e.type == SDL_FINGERUP) {
          QueuePointerUp(id);
          std::erase_if(fingers_, [&](auto& m) { return m.first == finger; });
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      if (auto k = KeyFromSdl(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN)
          QueueKeyDown(*k);
        else
          QueueKeyUp(*k);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace hf
