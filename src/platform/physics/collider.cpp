/*
 * Ties a collider to the physics world and keeps track of its Box2D fixtures. A changed trigger
 * flag or offset only marks the collider dirty, while a material goes straight onto the live
 * fixtures. In a rebuild, reused fixtures move from previous_ back to fixtures_, and
 * ReleasePrevious has the world drop the rest, so reuse must come first.
 */
#include "platform/physics/collider.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace hf {

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::OnCreate() { runtime().Service<PhysicsWorld>().Register(this); }

void Collider::MarkDirty() {
  if (world_) world_->MarkDirty(this);
}

void Collider::SetTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  MarkDirty();
}

void Collider::SetMaterial(PhysicsMaterial m) {
  material_ = m;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // Contacts mix the two materials when they begin; refresh the ones already touching, on every
  // body that holds a piece of this collider.
  std::vector<b2Body*> bodies;
  for (b2Fixture* f : fixtures_)
    if (std::find(bodies.begin(), bodies.end(), f->GetBody()) == bodies.end()) bodies.push_back(f->GetBody());
  for (b2Body* b : bodies)
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
      // The list also holds contacts of other colliders on this body; for those the reset mixes
      // unchanged materials again.
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
}

b2Body* Collider::RegionBody(b2Body* body, float x) { return world_ ? world_->RegionBody(this, body, x) : body; }

void Collider::SetOffset(Vec2 o) {
  if (o == offset_) return;
  offset_ = o;
  MarkDirty();
}

bool Collider::Reuse(b2Fixture* f) {
  for (size_t i = 0; i < previous_.size(); ++i)
    if (previous_[i] == f) {
      // The last entry fills the gap, so order is lost: taking A from {A, B, C} leaves {C, B}.
      previous_[i] = previous_.back();
      previous_.pop_back();
      fixtures_.push_back(f);
      return true;
    }
  return false;
}

void Collider::ReuseAllBut(std::span<b2Fixture* const> drop) {
  std::size_t rest = 0;
  for (b2Fixture* f : previous_) {
    if (std::binary_search(drop.begin(), drop.end(), f)) {
      // Packs in place, as rest never passes the read position: {A, B, C, D} with drop {B, D} ends
      // as {B, D}.
      previous_[rest++] = f;
    } else {
      fixtures_.push_back(f);
    }
  }
  previous_.resize(rest);
}

void Collider::ReleasePrevious() {
  if (world_) world_->ReleasePrevious(this);
}

Rigidbody2D* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

}  // namespace hf
