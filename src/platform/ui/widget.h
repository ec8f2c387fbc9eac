#pragma once
// A widget: a component on an object under a Canvas, laid out by anchors.
//
// Layout (canvas units): the anchors pick a box inside the parent rectangle (anchorMin/anchorMax
// as fractions of it); the widget's size is that box's size plus `sizeDelta`, and its pivot sits at
// the point of the box given by `pivot`, moved by `anchoredPosition`. The parent rectangle is that
// of the nearest ancestor object carrying a widget, or the whole canvas. Objects with no widget
// pass their parent's rectangle through. Anchors at a corner with a fixed size keep a control in
// that corner at any aspect ratio; anchors spread apart stretch it with the parent.
//
// All widgets on one object share one rectangle: the layout of the first widget added to the
// object (put an Image first, then a Button on it, and lay out the Image). The layout fields of
// the other widgets on that object are not used.
//
// Pointer events go to the topmost raycast-target widget under the pointer; if no widget on its
// object takes pointer input (no listeners bound, no pointer-driven kind such as a button), they go
// to the nearest ancestor object whose widgets do, so the label over a button does not swallow the
// button's press. Every active, enabled widget of the chosen object receives them, in component
// order. The pointer that goes down on an object is captured by it: the release goes there even off
// the object, a click follows only when the release happens over it, and leaving it (or lifting the
// finger) sends exit. Other pointers cannot press an object while it is held.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/ui/event.h"

namespace hf {

class Canvas;
class DrawContext;

// One pointer's part in an event: its id, where it is, how far it moved since the last event.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;  // screen pixels, y up
  Vec2 delta;
};

class Widget : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  bool raycastTarget = true;
  Event onPointerDown, onPointerUp, onClick, onPointerExit;  // click: after up, over the same widget

  // Screen rectangle in pixels (bottom-left origin) as last laid out.
  Rect screenRect() const { return screenRect_; }
  // The same in canvas units, relative to the canvas's bottom-left.
  Rect canvasRect() const { return canvasRect_; }
  // The canvas it was last laid out on (nullptr if it is on none); pixels per canvas unit there.
  Canvas* canvas() const;
  float canvasScale() const { return canvasScale_; }
  // Laid out and shown in the last pass (it sits under an active canvas).
  bool laidOut() const { return laidOut_; }

  // Shorthands for common placements.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchored and pivoted at the same point of the parent (e.g. {1, 1}: the top-right corner),
  // `size` big and `offset` away from that point.
  void Place(Vec2 anchorAndPivot, Vec2 offset, Vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = offset;
    sizeDelta = size;
  }
  // Filling the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
  }

  // --- for the interface system and widget kinds ---
  // This widget takes pointer input (so the object it is on receives the events).
  virtual bool HandlesPointer() const;
  // False while it ignores presses (a button that is not interactable): its object neither
  // receives events nor lets them through to what lies beneath.
  virtual bool AcceptsPointer() const { return true; }
  virtual void PointerDown(const PointerEventData&) { onPointerDown.Invoke(); }
  virtual void PointerDrag(const PointerEventData&) {}
  virtual void PointerUp(const PointerEventData&) { onPointerUp.Invoke(); }
  virtual void PointerClick(const PointerEventData&) { onClick.Invoke(); }
  virtual void PointerExit(const PointerEventData&) { onPointerExit.Invoke(); }
  // The pointer that held this widget is gone (released, or its object hidden while held).
  // Called even when the widget no longer receives events.
  virtual void CaptureLost() {}
  // Draws into screenRect().
  virtual void Draw(DrawContext&) {}

 protected:
  // Greyed by a button that is not interactable (set before each Draw), and the tint for it.
  bool dimmed() const { return dimmed_; }
  Color dimTint() const { return dimTint_; }

 private:
  friend class UiSystem;
  Rect screenRect_;
  Rect canvasRect_;
  float canvasScale_ = 1;
  Ref<Canvas> canvas_;
  bool laidOut_ = false;
  bool dimmed_ = false;
  Color dimTint_;
};

}  // namespace hf
