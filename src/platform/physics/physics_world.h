#pragma once
// The Box2D world of one runtime. Each fixed step: push moved transforms to their bodies, rebuild
// changed shapes, step, pull the moving bodies back into their transforms, then hand the contacts
// and trigger overlaps that began during the step to the components of both objects. Box2D is
// never touched while it is stepping, so event handlers may remove objects, add bodies or rebuild
// colliders freely.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_types.h"

namespace hf {

class Collider;
class Rigidbody2D;

class PhysicsWorld : public RuntimeService {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  // With no body left (the last scene's are gone), a fresh Box2D world: the order in which Box2D
  // finds pairs and answers queries follows the numbers of its proxies, which follow everything
  // the world held before, so each scene starts from the same.
  void SceneBuilding(int index) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
  std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask);

  // Brings bodies and shapes up to date with the components (done before every step and query).
  void Sync();

  b2World& world() { return *world_; }
  // The objects that have a body. A static ground's extra region bodies (RegionBody) are part of
  // its one body and are not counted.
  int bodyCount() const { return static_cast<int>(entries_.size()); }

  // --- for the components ---
  void Register(Rigidbody2D* rb);
  void Unregister(Rigidbody2D* rb);
  void Register(Collider* c);
  void Unregister(Collider* c);
  void MarkDirty(Collider* c);
  void ReleasePrevious(Collider* c);
  b2Body* RegionBody(Collider* c, b2Body* body, float x);
  void BodyTypeChanged(Rigidbody2D* rb);
  void MassChanged(Rigidbody2D* rb);
  // A force for the coming step was put on a body: what it will do to the speed is not read
  // back from Box2D, so that step sweeps its contacts whatever the speeds are.
  void ForceAdded() { forceAdded_ = true; }

 private:
  struct Entry;
  class Listener;
  struct PendingEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<Vec2> points;
    Vec2 normal;  // from a towards b
  };
  using Pair = std::pair<const Collider*, const Collider*>;

  Entry* EntryFor(GameObject* obj);
  Entry* Find(GameObject* obj);
  void DropIfEmpty(Entry* e);
  void ApplyBodyType(Entry* e);
  void PushTransform(Entry* e);
  void PullTransform(Entry* e);
  void Rebuild(Collider* c);
  void DestroyShapes(Collider* c, bool rebuilding);
  void DestroyFixtures(Entry* e, Collider* c, std::vector<b2Fixture*>& which, bool rebuilding);
  void ApplyMass(Entry* e);
  void Refilter(Entry* e);
  b2Filter FilterFor(int layer) const;
  void Deliver(std::vector<PendingEvent>& events);
  static Pair MakePair(const Collider* a, const Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

  // Contact bookkeeping, by collider pair: a collider made of many Box2D pieces reports one begin.
  void OnBegin(b2Contact* contact);
  void OnEnd(b2Contact* contact);

  Runtime& runtime_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<Entry>> entries_;  // registration order (deterministic)
  std::unordered_map<GameObject*, Entry*> byObject_;
  std::vector<Collider*> dirty_;
  std::array<uint32_t, Layers::kCount> matrix_{};  // per layer: the layers it collides with
  std::map<Pair, int> touching_;                   // collider pair -> touching Box2D contacts
  std::set<Pair> suspended_;  // pairs whose contacts went with a rebuild; not new if they return
  const Collider* rebuilding_ = nullptr;
  std::vector<PendingEvent> pending_;
  bool forceAdded_ = false;
  uint64_t syncedChanges_ = ~uint64_t{0};  // Transform::changeCount() at the last full push

  // What a query can see changes only when something on one of its layers changes: shapes made or
  // removed, a body moved, shown or hidden, an object moved to another layer. Each layer counts
  // such changes; a ray remembers its answer with the count of its layers, and the same ray asked
  // again before that count moves gets the same answer without a walk through the broad phase (a
  // tank resting on the ground asks for the ground under it every frame).
  void Changed(int layer);
  uint64_t ChangesIn(uint32_t layerMask) const;
  struct RememberedRay {
    Vec2 origin, direction;
    float distance = 0;
    uint32_t layerMask = 0;
    uint64_t changes = 0;
    RaycastHit hit;
  };
  std::array<uint64_t, Layers::kCount> layerChanges_{};
  std::vector<RememberedRay> rays_;  // at most kRememberedRays, the oldest replaced first
  size_t nextRay_ = 0;
};

}  // namespace hf
