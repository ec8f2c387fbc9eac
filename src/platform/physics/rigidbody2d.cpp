/*
 * Keeps a body's settings in fields and mirrors them onto a Box2D body while one is attached.
 * Before that, the setters only store and forces add up, until ApplyTo pushes them across.
 * Velocity and angle are read from the live body when there is one, since the simulation moves
 * them on from the stored values. Box2D works in radians, the callers in degrees.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace hf {

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->Unregister(this);
}

void Rigidbody2D::OnCreate() { runtime().Service<PhysicsWorld>().Register(this); }

// The velocity is set before the impulse because setting it replaces what the body had, and an
// impulse applied earlier would be lost. The pending sums are cleared at the end so that a second
// call does not push twice.
void Rigidbody2D::ApplyTo(b2Body* b) {
  b->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
  b->SetAngularVelocity(angularVelocity_ * kDeg2Rad);
  b->SetGravityScale(gravityScale_);
  b->SetLinearDamping(linearDamping_);
  b->SetAngularDamping(angularDamping_);
  b->SetFixedRotation(freezeRotation_);
  if (!(pendingForce_ == Vec2{})) {
    b->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
    if (world_) world_->ForceAdded();
  }
  if (!(pendingImpulse_ == Vec2{}))
    b->ApplyLinearImpulseToCenter(b2Vec2(pendingImpulse_.x, pendingImpulse_.y), true);
  pendingForce_ = {};
  pendingImpulse_ = {};
}

void Rigidbody2D::SetBodyType(BodyType t) {
  bodyType_ = t;
  if (world_) world_->BodyTypeChanged(this);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSec) {
  angularVelocity_ = degPerSec;
  if (body_) body_->SetAngularVelocity(degPerSec * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (body_) {
    body_->SetGravityScale(s);
    // Box2D does not move a sleeping body, so a resting one would ignore its new gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  if (world_) world_->MassChanged(this);
}

void Rigidbody2D::SetLinearDamping(float d) {
  linearDamping_ = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDamping(float d) {
  angularDamping_ = d;
  if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (body_) {
    body_->SetFixedRotation(on);
    if (world_) world_->MassChanged(this);  // fixed rotation drops the inertia; restore it on release
  }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  // With no body yet, calls add up per mode: forces of 2 and 3 along x wait as one force of 5.
  if (!body_) {
    (mode == ForceMode::Force ? pendingForce_ : pendingImpulse_) += force;
    return;
  }
  if (mode == ForceMode::Force) {
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    if (world_) world_->ForceAdded();
  } else {
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  }
}

void Rigidbody2D::MoveRotation(Quat q) { pendingRotation_ = q.EulerZSigned(); }

void Rigidbody2D::MoveRotation(float eulerZDegrees) { pendingRotation_ = eulerZDegrees; }

float Rigidbody2D::rotation() const {
  // Box2D does not wrap its angle: one and a half turns give 540 here.
  if (body_) return body_->GetAngle() * kRad2Deg;
  return gameObject() ? gameObject()->transform().rotation().EulerZSigned() : 0.0f;
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

}  // namespace hf
