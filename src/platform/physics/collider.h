#pragma once
// The base of the 2D colliders. A collider puts its shapes on the Box2D body of its own object:
// the object's Rigidbody2D body, or a static body the world keeps for an object without one.
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace hf {

class PhysicsWorld;
class Rigidbody2D;

// How the object's local units map onto its body's: per-axis scale with the mirroring of an
// object turned half a turn about the vertical axis folded in (negative components).
struct ShapeFrame {
  Vec2 scale{1, 1};
  bool staticBody = true;  // static bodies take one-sided chains, moving ones convex pieces
  Vec2 Map(Vec2 local) const { return {local.x * scale.x, local.y * scale.y}; }
};

class Collider : public Component {
 public:
  ~Collider() override;
  void OnCreate() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  PhysicsMaterial material() const { return material_; }
  void SetMaterial(PhysicsMaterial m);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  Rigidbody2D* attachedRigidbody() const;

  // Added: the number of Box2D fixtures the collider has now (0 when it reaches nothing).
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  // The shape changed: it is rebuilt before the next step or query.
  void MarkDirty();
  // Adds this collider's shapes to `body` in body units; `def` carries the shared settings.
  virtual void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) = 0;
  // Called by CreateShapes for each fixture it makes.
  void Keep(b2Fixture* f) {
    fixtures_.push_back(f);
    fresh_.push_back(f);
  }
  // During CreateShapes: the fixtures of the previous build, still on the body. Taking one back
  // keeps it (and the contacts resting on it) as it is; the ones not taken are destroyed after.
  const std::vector<b2Fixture*>& previous() const { return previous_; }
  bool Reuse(b2Fixture* f);
  // Takes back every previous fixture but those in `drop` (sorted) at once; Reuse one by one is
  // linear per call.
  void ReuseAllBut(std::span<b2Fixture* const> drop);
  // For a static body with many pieces: the static body, with the same transform and owner as
  // `body`, that holds the pieces around x (body units) of this collider's object. Box2D removes a
  // fixture by walking its body's whole fixture list, so a ground spread over several bodies
  // loses a piece in a short walk. A moving body is returned as it is.
  b2Body* RegionBody(b2Body* body, float x);
  // Destroys the previous fixtures not taken back. Call it before creating new ones: Box2D's
  // broad phase drops a proxy by scanning its list of new ones, so the other order is quadratic.
  void ReleasePrevious();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<b2Fixture*> previous_;
  std::vector<b2Fixture*> fresh_;
  bool dirty_ = false;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
  Vec2 offset_;
};

}  // namespace hf
