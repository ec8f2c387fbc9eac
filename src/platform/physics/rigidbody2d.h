#pragma once
// A 2D rigid body on the object's Box2D body. Settings made before the body exists are kept and
// applied when it is created.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace hf {

class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;
  void OnCreate() override;

  BodyType bodyType() const { return bodyType_; }
  void SetBodyType(BodyType t);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degPerSec);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  float mass() const { return mass_; }
  void SetMass(float m);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float d);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  // Turn to this rotation's Euler z at the next physics step (the body keeps only the z turn).
  // A body resting on something keeps its angle against a turn within Box2D's angular tolerance:
  // its contacts give it its angle, and it may sleep.
  void MoveRotation(Quat q);
  void MoveRotation(float eulerZDegrees);
  float rotation() const;  // the body's angle in degrees

  // Added: whether Box2D has put the body to sleep (it wakes on any contact change or push).
  bool isAwake() const;
  // Added: the Euler z waiting for the next step, if any.
  std::optional<float> pendingRotation() const { return pendingRotation_; }
  b2Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  void ApplyTo(b2Body* body);  // every setting onto a freshly made or re-typed body

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  BodyType bodyType_ = BodyType::Dynamic;
  Vec2 velocity_;
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool freezeRotation_ = false;
  Vec2 pendingForce_;
  Vec2 pendingImpulse_;
  std::optional<float> pendingRotation_;
};

}  // namespace hf
