#pragma once
// The interface service. At the start of each frame (after input is read) it lays out every
// canvas and delivers pointer events: down, drag, up, click, exit (see widget.h for who gets them).
// When drawing, it lays out again (so what is drawn is this frame's values) and draws every canvas.
//
// Hidden objects neither draw nor receive events; disabled widgets do neither either, though their
// rectangles still place their children.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/widget.h"

namespace hf {

class Button;
class Canvas;
class Display;
class Image;
class DrawContext;
class GameObject;

class UiSystem : public RuntimeService {
 public:
  explicit UiSystem(Runtime& rt);
  ~UiSystem() override;

  void FrameBegin() override;

  void Register(Canvas* canvas);

  // Lays out every canvas over a screen of that size in pixels (defaults: Screen's size).
  void Layout();
  void Layout(int screenWidth, int screenHeight);
  // Lays out over the context's size and draws every canvas into it.
  void Draw(DrawContext& ctx);
  // Draws this runtime's interface as one of the display's overlays from now on. Safe whichever
  // of the two goes first.
  void AttachTo(Display& display);

  // The topmost raycast-target widget under a screen point, as last laid out (nullptr: none).
  Widget* WidgetAt(Vec2 screenPos) const;
  // The object the pointer is holding (nullptr: none).
  GameObject* PressedBy(int pointerId) const;

 private:
  // An object's widgets as last laid out. They live exactly as long as their object, so the
  // object's Ref guards every raw widget pointer here once the frame's removals have run.
  struct Entry {
    Ref<GameObject> object;
    std::vector<Widget*> widgets;  // in component order
    size_t components = 0;         // the object's component count when `widgets` was read
    // Of `widgets`, the buttons and the images, read with them (the greying looks at both).
    std::vector<Button*> buttons;
    std::vector<Image*> images;
  };
  struct PointerState {
    Ref<GameObject> pressed;  // captured by
    Ref<GameObject> over;     // the object it is over (whose widgets take pointer input)
    Vec2 last;
  };

  void LayoutCanvas(Canvas& canvas, int w, int h);
  void Visit(Transform* t, Rect parent, Canvas& canvas, int w, int h);
  std::vector<Canvas*> OrderedCanvases();
  // The object whose widgets get the events of a pointer at `pos`, or nullptr.
  GameObject* TargetAt(Vec2 pos) const;
  static bool Accepts(GameObject* obj);
  static bool Handles(GameObject* obj);
  bool HeldByOther(GameObject* obj, int pointerId) const;
  enum class Kind { Down, Drag, Up, Click, Exit };
  static void Deliver(GameObject* obj, Kind kind, const PointerEventData& e);
  static void EndCapture(GameObject* obj);
  void ProcessPointers();
  // A grey copy of a texture, made once, for greyed sprites.
  const TexturePtr& GreyCopy(const TexturePtr& tex);
  // A white disc with a soft edge (joystick ring and knob, slider handle).
  const TexturePtr& Disc();

  Runtime& rt_;
  std::vector<Ref<Canvas>> canvases_;  // in registration order
  std::vector<Entry> entries_;         // as last laid out: draw order, topmost last (objects
                                       // without widgets have an empty entry)
  // Entries filled by the layout under way; the slots past it keep their storage for the next
  // layout, which runs every frame (and again for drawing), so it allocates nothing.
  size_t laidOutEntries_ = 0;
  std::map<int, PointerState> pointers_;
  struct Grey {
    std::weak_ptr<Texture> source;
    TexturePtr copy;
  };
  std::map<const Texture*, Grey> greyCopies_;
  TexturePtr disc_;
  std::shared_ptr<UiSystem*> self_;  // read by display overlays that may outlive us
  friend class Image;
  friend class Slider;
  friend class Joystick;
};

}  // namespace hf
