#pragma once
// A box collider: `size` in the object's local units (1 x 1 by default) around its offset,
// scaled with the object. A box thinner than Box2D's tolerance gets no shape and reaches nothing.
#include "platform/physics/collider.h"

namespace hf {

class BoxCollider2D : public Collider {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace hf
