#include "platform/physics/circle_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace hf {

void CircleCollider2D::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  MarkDirty();
}

void CircleCollider2D::CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) {
  ReleasePrevious();
  // A circle stays round: it takes the larger of the two scales.
  const float r = std::fabs(radius_) * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  if (!(r > 0) || !std::isfinite(r)) return;
  const Vec2 c = frame.Map(offset());
  b2CircleShape circle;
  circle.m_radius = r;
  circle.m_p.Set(c.x, c.y);
  def.shape = &circle;
  Keep(body->CreateFixture(&def));
}

}  // namespace hf
