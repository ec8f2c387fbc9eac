#include "platform/physics/box_collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace hf {

void BoxCollider2D::SetSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  MarkDirty();
}

void BoxCollider2D::CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) {
  ReleasePrevious();
  const float hx = std::fabs(size_.x * frame.scale.x) * 0.5f;
  const float hy = std::fabs(size_.y * frame.scale.y) * 0.5f;
  // Box2D needs an area it can compute a mass from; a box thinner than its tolerance reaches nothing.
  if (!(hx > 0.5f * b2_linearSlop) || !(hy > 0.5f * b2_linearSlop) || !std::isfinite(hx * hy)) return;
  const Vec2 c = frame.Map(offset());
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(c.x, c.y), 0.0f);
  def.shape = &box;
  Keep(body->CreateFixture(&def));
}

}  // namespace hf
