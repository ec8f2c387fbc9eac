#pragma once
// Position, rotation and scale of an object, relative to its parent, and the ordered children.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  const std::shared_ptr<LifeToken>& lifeToken() const;

  // Local values (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++changes_;
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    ++changes_;
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++changes_;
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;  // product of the scales up the hierarchy (no shear)
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

  // World axes of the local x, y and z.
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  // Moves by `delta` in world space.
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  // Turns about the world axis `axis` through the world point `point` by `degrees`.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Re-parents; with worldPositionStays the object keeps its world pose. nullptr: top level.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  // Detaches every child to the top level, where it stands.
  void DetachChildren();
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  // Counts every change, anywhere in the program, to a transform's local values or parent and to
  // an object's active flag: whoever reads world poses or activity for many objects and sees the
  // same count as at its last reading knows that none of them changed.
  static std::uint64_t changeCount() { return changes_; }
  static void NoteChange() { ++changes_; }

 private:
  friend class Runtime;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  static inline std::uint64_t changes_ = 0;
};

}  // namespace hf
