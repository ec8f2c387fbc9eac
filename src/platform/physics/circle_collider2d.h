#pragma once
// A circle collider: `radius` in the object's local units (0.5 by default) around its offset.
// It stays round under uneven scale by taking the larger of the two; radius 0 reaches nothing.
#include "platform/physics/collider.h"

namespace hf {

class CircleCollider2D : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace hf
