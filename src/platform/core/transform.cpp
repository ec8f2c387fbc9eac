/*
 * Derives world poses by recursing up the parent chain, since only local values are stored. World
 * setters convert back through the parent's current pose and raise the shared change count. A link
 * lives on both sides, in the child's parent pointer and the parent's child list, and SetParent
 * updates the two together.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace hf {

const std::shared_ptr<LifeToken>& Transform::lifeToken() const { return owner_->lifeToken(); }

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 d = localRotation_.Inverse() * (p - localPosition_);
  // A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  ++changes_;
}

void Transform::SetRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world.Normalized();
  ++changes_;
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  Vec3 p = position();
  // Turns the offset from the pivot: (3,0,0) turned 180 degrees about y through (1,0,0) lands at
  // (-1,0,0).
  SetPosition(point + q * (p - point));
  SetRotation(q * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before relinking, because afterwards these getters would go through the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  ++changes_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale 6 under a parent scale of 2 becomes local scale 3.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
}

// SetParent erases the child from this list, which ends the loop; taking the last one shifts no
// others.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// A transform counts as its own child; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace hf
