/*
 * Gives the physics tests one runtime each, with helpers that put objects into it and step it. A
 * test builds its scene with the ground, box and ball helpers, may add a recorder to an object,
 * then advances frames and reads positions, speeds or the recorded events. The helpers create
 * everything in the fixture's own runtime, so a test that makes a local one has to build its
 * objects by hand.
 */
#pragma once
// A headless runtime with helpers to build grounds and bodies; one Frame(kStep) is one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace hf::test {

constexpr float kStep = 0.02f;

// Records what the physics hands to its object, and runs an optional action on it.
class Recorder : public Component {
 public:
  void OnContact(const Contact& c) override {
    // Stored before the action runs, so the record is complete even if the action destroys
    // objects.
    contacts.push_back(c);
    if (onContact) onContact(c);
  }
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(&other);
    if (onTrigger) onTrigger(other);
  }
  std::vector<Contact> contacts;
  // Plain pointers that own nothing: compare them freely, but follow one only while its collider
  // still exists.
  std::vector<Collider*> triggers;
  std::function<void(const Contact&)> onContact;
  std::function<void(Collider&)> onTrigger;
};

// The same outline walked backwards, which flips its winding.
inline std::vector<Vec2> Reversed(std::vector<Vec2> v) { return {v.rbegin(), v.rend()}; }

// Counter-clockwise only while x0 < x1 and y0 < y1.
inline std::vector<Vec2> Rect(float x0, float y0, float x1, float y1) {  // counter-clockwise
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class PhysicsTest : public ::testing::Test {
 protected:
  Runtime rt;
  PhysicsWorld& world() { return rt.Service<PhysicsWorld>(); }

  // A static object carrying a polygon collider with these paths (closed unless `open` says).
  PolygonCollider2D* Ground(std::vector<std::vector<Vec2>> paths, std::vector<bool> open = {}, int layer = 10,
                            Vec3 at = {}) {
    GameObject* g = rt.CreateObject("Ground");
    g->layer = layer;
    g->transform().SetPosition(at);
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // The count comes first, as the loop below then fills each path by its index.
    poly->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
      poly->SetPath(static_cast<int>(i), paths[i], !(i < open.size() && open[i]));
    return poly;
  }

  GameObject* Box(Vec3 at, Vec2 size = {1, 1}, BodyType type = BodyType::Dynamic, int layer = 0) {
    GameObject* o = rt.CreateObject("Box");
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }

  GameObject* Ball(Vec3 at, float radius = 0.5f, int layer = 0) {
    GameObject* o = rt.CreateObject("Ball");
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }

  void Steps(int n) { rt.RunFrames(n, kStep); }

  // Linear speed only; a body spinning in place reads as 0.
  static float Speed(GameObject* o) { return o->GetComponent<Rigidbody2D>()->velocity().Length(); }
};

}  // namespace hf::test
