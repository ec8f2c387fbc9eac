#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/core/portable_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody2d.h"

namespace hf {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMaxRayLength = 1e5f;
// Angles closer than this (radians) are the same angle: a few times what a body angle loses on
// its way through a transform's rotation and back.
constexpr float kSameAngle = 5e-7f;
// The largest turn (radians) that a body resting on something does not take: Box2D's angular
// tolerance, the error it allows in a body's angle.
constexpr float kRestingTurn = b2_angularSlop;
// The width (body units, metres) of the column of a static ground whose pieces share one Box2D
// body. A crater's dozen or two pieces come and go on the bodies of their own columns, whose
// fixture lists are a few dozen long instead of the whole ground's hundreds.
constexpr float kRegionWidth = 2.0f;
// Rays remembered with their answers: one per tank that asks for the ground under it, and a few.
constexpr size_t kRememberedRays = 16;

Collider* ColliderOf(b2Fixture* f) {
  // Box2D keeps user data as an integer wide enough for a pointer; we store the collider there.
  return f ? reinterpret_cast<Collider*>(f->GetUserData().pointer) : nullptr;  // NOLINT(performance-no-int-to-ptr)
}

b2BodyType ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

// What a 2D body keeps of an object's world rotation. An object turned half a turn about the
// vertical axis (or the horizontal one) shows its picture mirrored: its shapes are mirrored too,
// and then its on-screen turn is the negated Euler z.
struct FlatPose {
  Vec2 mirror{1, 1};
  float eulerZ = 0;  // degrees
  float Sign() const { return mirror.x * mirror.y; }
  float BodyAngleDeg() const { return Sign() * eulerZ; }
};

FlatPose Flatten(Quat r) {
  Vec3 e = r.EulerAngles();
  FlatPose p;
  // With the z turn taken off, R = Ry(ey) * Rx(ex): its local x axis points left when cos(ey) < 0,
  // its local y axis points down when cos(ex) < 0.
  p.mirror.x = pm::Cos(e.y * kDeg2Rad) < 0 ? -1.0f : 1.0f;
  p.mirror.y = pm::Cos(e.x * kDeg2Rad) < 0 ? -1.0f : 1.0f;
  p.eulerZ = r.EulerZSigned();
  return p;
}

// True when one of `fresh` (with `boxes`, the box around each one's children) touches a shape
// of `body`: a real overlap, not only the boxes'. A ground's new pieces lie a little inside the
// solid, and their boxes reach the tanks resting above them though nothing touches.
bool TouchesAny(const b2Body* body, const std::vector<b2Fixture*>& fresh, const std::vector<b2AABB>& boxes) {
  for (const b2Fixture* fb = body->GetFixtureList(); fb; fb = fb->GetNext()) {
    const b2Shape* sb = fb->GetShape();
    for (int i = 0; i < sb->GetChildCount(); ++i) {
      const b2AABB& bb = fb->GetAABB(i);
      for (std::size_t k = 0; k < fresh.size(); ++k) {
        if (!b2TestOverlap(boxes[k], bb)) continue;
        const b2Fixture* f = fresh[k];
        const b2Shape* sf = f->GetShape();
        for (int j = 0; j < sf->GetChildCount(); ++j)
          if (b2TestOverlap(f->GetAABB(j), bb) &&
              b2TestOverlap(sf, j, sb, i, f->GetBody()->GetTransform(), body->GetTransform()))
            return true;
      }
    }
  }
  return false;
}

// True when Box2D would count the body as at rest (the test by which it lets a body fall asleep)
// and a solid contact holds it. Such a body has the angle its contacts give it.
bool RestingOnSomething(const b2Body* b) {
  if (b->GetType() != b2_dynamicBody) return false;
  const b2Vec2 v = b->GetLinearVelocity();
  const float w = b->GetAngularVelocity();
  if (b2Dot(v, v) > b2_linearSleepTolerance * b2_linearSleepTolerance ||
      w * w > b2_angularSleepTolerance * b2_angularSleepTolerance)
    return false;
  for (const b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
    const b2Contact* c = ce->contact;
    if (c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return true;
  }
  return false;
}

// How far into a surface a body may get within one step and still be caught by the ordinary
// contact solver, as a share of its thinnest solid shape's half-thickness: the contact then still
// sees the body's middle on the outer side of a one-sided ground edge, and pushes it back out.
constexpr float kSafeReach = 0.5f;

// The half-thickness of a solid shape: the radius of a circle, the distance from the middle of a
// polygon to its nearest side (its skin included). 0 for the shapes a moving body does not get.
float HalfThickness(const b2Shape* shape) {
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      return shape->m_radius;
    case b2Shape::e_polygon: {
      const auto* poly = static_cast<const b2PolygonShape*>(shape);
      float inner = b2_maxFloat;
      for (int i = 0; i < poly->m_count; ++i)
        inner = std::min(inner, b2Dot(poly->m_normals[i], poly->m_vertices[i] - poly->m_centroid));
      return std::max(0.0f, inner) + poly->m_radius;
    }
    default:
      return 0;
  }
}

// How far any point of the shape lies from `centre` (body units), its skin included.
float Extent(const b2Shape* shape, b2Vec2 centre) {
  if (shape->GetType() == b2Shape::e_circle)
    return (static_cast<const b2CircleShape*>(shape)->m_p - centre).Length() + shape->m_radius;
  if (shape->GetType() != b2Shape::e_polygon) return 0;
  const auto* poly = static_cast<const b2PolygonShape*>(shape);
  float far = 0;
  for (int i = 0; i < poly->m_count; ++i) far = std::max(far, (poly->m_vertices[i] - centre).Length());
  return far + poly->m_radius;
}

// True when an awake body could travel, within the coming step of `dt` seconds, further into a
// surface than the solver catches (kSafeReach of its thinnest solid shape): what Box2D's
// continuous collision is for.
bool CouldPassThrough(const b2Body* b, b2Vec2 gravity, float dt) {
  if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) return false;
  const b2Vec2 v = b->GetLinearVelocity();
  const float w = std::fabs(b->GetAngularVelocity());
  // A moving kinematic body is not slowed by anything: any motion counts.
  if (b->GetType() == b2_kinematicBody) return v.LengthSquared() > 0 || w > 0;
  float thinnest = b2_maxFloat, extent = 0;
  const b2Vec2 centre = b->GetLocalCenter();
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    thinnest = std::min(thinnest, HalfThickness(f->GetShape()));
    extent = std::max(extent, Extent(f->GetShape(), centre));
  }
  if (thinnest == b2_maxFloat) return false;  // sensors only: nothing to stop
  // The speed it may have by the end of the step: gravity adds to it.
  const float speed = v.Length() + std::fabs(b->GetGravityScale()) * gravity.Length() * dt;
  return (speed + w * extent) * dt > kSafeReach * thinnest;
}

}  // namespace

// One per object that takes part in the physics: its body, its rigid body component if any, and
// the transform values last exchanged with the body (to tell when game code moved the object).
struct PhysicsWorld::Entry {
  GameObject* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  std::vector<Collider*> colliders;
  b2Body* body = nullptr;
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  Vec2 mirror{1, 1};
  // Body angle = Sign() x Euler z: a mirrored object turns the other way on screen.
  float Sign() const { return mirror.x * mirror.y; }
  b2Vec2 bodyPosition{0, 0};  // the body's pose after the last push or pull
  float bodyAngle = 0;
  int layer = 0;
  bool enabled = true;
  // Shapes asked for while the object was inactive wait until it is shown: a hidden object
  // meets nothing, and a battle keeps grounds that are never shown.
  bool shapesWaiting = false;
  // A static object's further static bodies by column (RegionBody): the same transform, enabled
  // state and owner as `body`, made when a piece first lands in their column.
  std::map<int, b2Body*> regions;
  template <class Fn>
  void EachBody(Fn&& fn) {
    fn(body);
    for (auto& [index, b] : regions) fn(b);
  }
};

class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { w_.OnBegin(c); }
  void EndContact(b2Contact* c) override { w_.OnEnd(c); }
  // The collision matrix by layer number. Box2D's own filter has 16 category bits only, and the
  // layers go up to 31, so the layers are compared here instead.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    const int la = ca->gameObject()->layer, lb = cb->gameObject()->layer;
    return w_.GetLayerCollision(la, lb);
  }

 private:
  PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : runtime_(rt),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.8f))),
      listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  matrix_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world (the runtime removes objects first); any that are
  // still here forget their Box2D handles, which go with the world.
  for (auto& e : entries_) {
    if (e->rigidbody) {
      e->rigidbody->world_ = nullptr;
      e->rigidbody->body_ = nullptr;
    }
    for (Collider* c : e->colliders) {
      c->world_ = nullptr;
      c->fixtures_.clear();
    }
  }
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

void PhysicsWorld::SceneBuilding(int /*index*/) {
  if (!entries_.empty() || world_->GetBodyCount() > 0) return;
  const b2Vec2 g = world_->GetGravity();
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_ = std::make_unique<b2World>(g);
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  touching_.clear();
  suspended_.clear();
  pending_.clear();
  rays_.clear();
  nextRay_ = 0;
}

// ---------------------------------------------------------------- settings

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(b2Vec2(g.x, g.y)); }

static bool ValidLayer(int l) { return l >= 0 && l < Layers::kCount; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Debug::Log("Physics2D.SetLayerCollision: no layer " + std::to_string(ValidLayer(a) ? b : a) +
               " (layers are 0 to 31); ignored");
    return;
  }
  const uint32_t ba = 1u << a, bb = 1u << b;
  if (collide) {
    matrix_[a] |= bb;
    matrix_[b] |= ba;
  } else {
    matrix_[a] &= ~bb;
    matrix_[b] &= ~ba;
  }
  // Existing pairs are filtered again at the next step.
  for (auto& e : entries_) Refilter(e.get());
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (matrix_[a] >> b) & 1u;
}

// ---------------------------------------------------------------- registration

PhysicsWorld::Entry* PhysicsWorld::Find(GameObject* obj) {
  auto it = byObject_.find(obj);
  return it == byObject_.end() ? nullptr : it->second;
}

PhysicsWorld::Entry* PhysicsWorld::EntryFor(GameObject* obj) {
  if (Entry* e = Find(obj)) return e;
  auto owned = std::make_unique<Entry>();
  Entry* e = owned.get();
  e->object = obj;
  const Transform& t = obj->transform();
  e->position = t.position();
  e->rotation = t.rotation();
  e->scale = t.lossyScale();
  FlatPose pose = Flatten(e->rotation);
  e->mirror = pose.mirror;
  e->layer = obj->layer;
  e->enabled = obj->activeInHierarchy();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(e->position.x, e->position.y);
  def.angle = pose.BodyAngleDeg() * kDeg2Rad;
  def.enabled = e->enabled;
  def.userData.pointer = reinterpret_cast<uintptr_t>(e);
  e->body = world_->CreateBody(&def);
  e->bodyPosition = e->body->GetPosition();
  e->bodyAngle = e->body->GetAngle();
  entries_.push_back(std::move(owned));
  byObject_[obj] = e;
  return e;
}

void PhysicsWorld::DropIfEmpty(Entry* e) {
  if (e->rigidbody || !e->colliders.empty()) return;
  Changed(e->layer);
  e->EachBody([this](b2Body* b) { world_->DestroyBody(b); });
  byObject_.erase(e->object);
  entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                              [e](const std::unique_ptr<Entry>& p) { return p.get() == e; }));
}

void PhysicsWorld::Register(Rigidbody2D* rb) {
  Entry* e = EntryFor(rb->gameObject());
  if (e->rigidbody && e->rigidbody != rb) {
    Debug::Log("Rigidbody2D: object \"" + rb->gameObject()->name +
               "\" already has a rigid body; the second one is ignored");
    return;
  }
  e->rigidbody = rb;
  rb->world_ = this;
  rb->body_ = e->body;
  // Pieces spread over region bodies come back onto the one body the rigid body moves.
  if (!e->regions.empty())
    for (Collider* c : e->colliders) MarkDirty(c);
  ApplyBodyType(e);
  rb->ApplyTo(e->body);
  ApplyMass(e);
}

void PhysicsWorld::Unregister(Rigidbody2D* rb) {
  Entry* e = Find(rb->gameObject());
  rb->world_ = nullptr;
  rb->body_ = nullptr;
  if (!e || e->rigidbody != rb) return;
  e->rigidbody = nullptr;
  ApplyBodyType(e);
  DropIfEmpty(e);
}

void PhysicsWorld::Register(Collider* c) {
  Entry* e = EntryFor(c->gameObject());
  if (std::find(e->colliders.begin(), e->colliders.end(), c) == e->colliders.end()) e->colliders.push_back(c);
  c->world_ = this;
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  Entry* e = Find(c->gameObject());
  if (e) {
    DestroyShapes(c, false);
    e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), c), e->colliders.end());
    ApplyMass(e);
  }
  dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  c->world_ = nullptr;
  c->dirty_ = false;
  if (e) DropIfEmpty(e);
}

void PhysicsWorld::MarkDirty(Collider* c) {
  if (c->dirty_) return;
  c->dirty_ = true;
  dirty_.push_back(c);
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D* rb) {
  if (Entry* e = Find(rb->gameObject()); e && e->rigidbody == rb) {
    ApplyBodyType(e);
    ApplyMass(e);
  }
}

void PhysicsWorld::MassChanged(Rigidbody2D* rb) {
  if (Entry* e = Find(rb->gameObject()); e && e->rigidbody == rb) ApplyMass(e);
}

void PhysicsWorld::ApplyBodyType(Entry* e) {
  const b2BodyType want = e->rigidbody ? ToBox2D(e->rigidbody->bodyType_) : b2_staticBody;
  const b2BodyType had = e->body->GetType();
  if (had == want) return;
  e->body->SetType(want);
  Changed(e->layer);
  // Polygon paths take another form on a static body (chains) than on a moving one.
  if ((had == b2_staticBody) != (want == b2_staticBody))
    for (Collider* c : e->colliders) MarkDirty(c);
}

void PhysicsWorld::ApplyMass(Entry* e) {
  if (!e->rigidbody || e->body->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from area; the game sets it directly, so keep the shape's distribution
  // (centre and inertia per unit mass) and rescale it to the asked mass.
  e->body->ResetMassData();
  b2MassData md;
  e->body->GetMassData(&md);
  const float target = e->rigidbody->mass_ > 0 ? e->rigidbody->mass_ : 1.0f;
  const float c2 = b2Dot(md.center, md.center);
  float inertiaAtCentre = 0;
  if (md.mass > 0) inertiaAtCentre = (md.I - md.mass * c2) * (target / md.mass);
  md.mass = target;
  md.I = inertiaAtCentre > 0 ? inertiaAtCentre + target * c2 : 0.0f;
  e->body->SetMassData(&md);
}

void PhysicsWorld::Refilter(Entry* e) {
  for (Collider* c : e->colliders)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// ---------------------------------------------------------------- shapes

void PhysicsWorld::DestroyShapes(Collider* c, bool rebuilding) {
  Entry* e = Find(c->gameObject());
  std::vector<b2Fixture*> all = std::move(c->fixtures_);
  c->fixtures_.clear();
  if (e) DestroyFixtures(e, c, all, rebuilding);
}

void PhysicsWorld::DestroyFixtures(Entry* e, Collider* c, std::vector<b2Fixture*>& which, bool rebuilding) {
  if (which.empty()) return;
  Changed(e->layer);
  // Whatever touched the old shapes must look again: wake it, or a sleeping body would hang in
  // the air over a crater.
  std::unordered_set<const b2Fixture*> gone(which.begin(), which.end());
  e->EachBody([&gone](b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
      if (!ce->contact->IsTouching()) continue;
      if (gone.count(ce->contact->GetFixtureA()) || gone.count(ce->contact->GetFixtureB()))
        ce->other->SetAwake(true);
    }
  });
  rebuilding_ = rebuilding ? c : nullptr;
  for (b2Fixture* f : which) f->GetBody()->DestroyFixture(f);
  rebuilding_ = nullptr;
  which.clear();
}

void PhysicsWorld::ReleasePrevious(Collider* c) {
  Entry* e = Find(c->gameObject());
  if (e) DestroyFixtures(e, c, c->previous_, true);
  c->previous_.clear();
}

b2Body* PhysicsWorld::RegionBody(Collider* c, b2Body* body, float x) {
  Entry* e = Find(c->gameObject());
  // Only an object without a rigid body: game code moves a rigid body's own Box2D body directly.
  if (!e || e->rigidbody || body != e->body || body->GetType() != b2_staticBody || !std::isfinite(x)) return body;
  const int index = static_cast<int>(std::floor(std::clamp(x / kRegionWidth, -1e6f, 1e6f)));
  b2Body*& region = e->regions[index];
  if (!region) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.enabled = body->IsEnabled();
    def.userData = body->GetUserData();
    region = world_->CreateBody(&def);
  }
  return region;
}

void PhysicsWorld::Rebuild(Collider* c) {
  c->dirty_ = false;
  Entry* e = Find(c->gameObject());
  if (!e) return;
  if (!e->enabled) {
    e->shapesWaiting = true;
    return;
  }
  c->previous_ = std::move(c->fixtures_);
  c->fixtures_.clear();
  c->fresh_.clear();
  const Vec3 s = e->scale;
  if (std::fabs(s.x) > 1e-6f && std::fabs(s.y) > 1e-6f) {
    ShapeFrame frame;
    frame.scale = {s.x * e->mirror.x, s.y * e->mirror.y};
    frame.staticBody = e->body->GetType() == b2_staticBody;
    b2FixtureDef def;
    def.friction = c->material_.friction;
    def.restitution = c->material_.bounciness;
    def.density = 1.0f;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->CreateShapes(e->body, frame, def);
  }
  Changed(e->layer);
  std::vector<b2Fixture*> rest = std::move(c->previous_);
  c->previous_.clear();
  DestroyFixtures(e, c, rest, true);
  ApplyMass(e);
  // A sleeping body that the new shapes touch (a trigger put over a resting tank) wakes to see
  // it. The sleeping bodies are few: each is tested against the new pieces, rather than every
  // piece asking the broad phase, whose fattened boxes would wake tanks that nothing touches.
  if (!c->fresh_.empty() && e->body->IsEnabled()) {
    std::vector<b2AABB> boxes;
    boxes.reserve(c->fresh_.size());
    for (b2Fixture* f : c->fresh_) {
      b2AABB box = f->GetAABB(0);
      for (int i = 1; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
      boxes.push_back(box);
    }
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
      if (b == e->body || b->GetType() == b2_staticBody || b->IsAwake() || !b->IsEnabled()) continue;
      if (TouchesAny(b, c->fresh_, boxes)) b->SetAwake(true);
    }
  }
  c->fresh_.clear();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::PushTransform(Entry* e) {
  GameObject* obj = e->object;
  const bool active = obj->activeInHierarchy();
  if (active != e->enabled) {
    Changed(e->layer);
    e->enabled = active;
    e->EachBody([active](b2Body* b) { b->SetEnabled(active); });
    if (active && e->shapesWaiting) {
      e->shapesWaiting = false;
      for (Collider* c : e->colliders) MarkDirty(c);
    }
  }
  if (!active) return;
  if (obj->layer != e->layer) {
    Changed(e->layer);
    Changed(obj->layer);
    e->layer = obj->layer;
    Refilter(e);
  }
  const Transform& t = obj->transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  if (!(pos == e->position) || !(rot == e->rotation)) {
    // Moved by game code since the last exchange: the body jumps there, keeping its velocity.
    FlatPose pose = Flatten(rot);
    if (!(pose.mirror == e->mirror)) {
      e->mirror = pose.mirror;
      for (Collider* c : e->colliders) MarkDirty(c);
    }
    e->EachBody([&](b2Body* b) { b->SetTransform(b2Vec2(pos.x, pos.y), pose.BodyAngleDeg() * kDeg2Rad); });
    Changed(e->layer);
    if (e->body->GetType() != b2_staticBody) e->body->SetAwake(true);
    e->position = pos;
    e->rotation = rot;
  }
  const Vec3 scale = t.lossyScale();
  if (!(scale == e->scale)) {
    e->scale = scale;
    for (Collider* c : e->colliders) MarkDirty(c);
  }
  e->bodyPosition = e->body->GetPosition();
  e->bodyAngle = e->body->GetAngle();
}

void PhysicsWorld::PullTransform(Entry* e) {
  if (!e->rigidbody || !e->enabled) return;
  const b2Vec2 p = e->body->GetPosition();
  const float a = e->body->GetAngle();
  if (p == e->bodyPosition && a == e->bodyAngle) return;  // at rest: nothing to write
  Changed(e->layer);
  Transform& t = e->object->transform();
  const Vec3 euler = t.rotation().EulerAngles();
  const Vec3 old = t.position();
  t.SetPosition({p.x, p.y, old.z});
  t.SetRotation(Quat::Euler(euler.x, euler.y, e->Sign() * a * kRad2Deg));
  e->position = t.position();
  e->rotation = t.rotation();
  e->bodyPosition = p;
  e->bodyAngle = a;
}

void PhysicsWorld::Sync() {
  // Each step and each query syncs first, and between two queries of one frame (the tanks' rays)
  // mostly nothing has moved: then only an object's layer, a plain field, can have changed.
  const uint64_t changes = Transform::changeCount();
  if (changes == syncedChanges_) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->object->layer != entries_[i]->layer) PushTransform(entries_[i].get());
  } else {
    for (size_t i = 0; i < entries_.size(); ++i) PushTransform(entries_[i].get());
    syncedChanges_ = changes;
  }
  while (!dirty_.empty()) {
    std::vector<Collider*> batch;
    batch.swap(dirty_);
    for (Collider* c : batch)
      if (c->dirty_) Rebuild(c);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  Sync();
  // "Turn at the next step": the waiting angles go onto the bodies just before the step.
  for (auto& up : entries_) {
    Entry* e = up.get();
    Rigidbody2D* rb = e->rigidbody;
    if (!rb || !rb->pendingRotation_ || !e->enabled) continue;
    const float want = e->Sign() * *rb->pendingRotation_ * kDeg2Rad;
    rb->pendingRotation_.reset();
    // Asking for the angle the body already has changes nothing, and must not wake it: a tank
    // that aligns itself with the ground every frame could otherwise never sleep.
    const float turn = std::fabs(std::remainder(want - e->body->GetAngle(), 2 * b2_pi));
    if (turn <= kSameAngle) continue;
    // Nor does a turn within Box2D's own angular tolerance asked of a body that rests on
    // something: its contacts give it its angle, and take such a turn back within a step or two
    // (or let it lie within the same tolerance). Made, it only shakes the body and keeps it
    // awake: a tank eases toward the surface under its centre, which on the traced ground's
    // pixel steps is seldom the slope it stands on, so it would ask for such a turn every step.
    if (turn <= kRestingTurn && RestingOnSomething(e->body)) continue;
    e->body->SetTransform(e->body->GetPosition(), want);
    Changed(e->layer);
    if (e->body->GetType() != b2_staticBody) e->body->SetAwake(true);
  }
  // Continuous collision sweeps every contact of every awake body, and in most steps nothing is
  // fast: a tank resting or driving slowly reaches a small part of its own size in a step, which
  // the contact solver catches. It runs in the steps where something could pass through.
  bool sweep = forceAdded_;
  for (const b2Body* b = world_->GetBodyList(); b && !sweep; b = b->GetNext())
    sweep = CouldPassThrough(b, world_->GetGravity(), dt);
  world_->SetContinuousPhysics(sweep);
  forceAdded_ = false;
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  suspended_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) PullTransform(entries_[i].get());
  std::vector<PendingEvent> events;
  events.swap(pending_);
  Deliver(events);
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::OnBegin(b2Contact* k) {
  Collider* a = ColliderOf(k->GetFixtureA());
  Collider* b = ColliderOf(k->GetFixtureB());
  if (!a || !b) return;
  const Pair key = MakePair(a, b);
  if (touching_[key]++ > 0) return;       // the pair already touches through another piece
  if (suspended_.erase(key) > 0) return;  // the same contact, across a rebuild of one collider
  PendingEvent ev;
  ev.a = a;
  ev.b = b;
  ev.trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
  if (!ev.trigger) {
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    const int n = k->GetManifold()->pointCount;
    for (int i = 0; i < n; ++i) ev.points.push_back({wm.points[i].x, wm.points[i].y});
    ev.normal = {wm.normal.x, wm.normal.y};
    if (ev.points.empty()) {
      b2Vec2 pa = k->GetFixtureA()->GetBody()->GetPosition(), pb = k->GetFixtureB()->GetBody()->GetPosition();
      ev.points.push_back({0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y)});
    }
  }
  pending_.push_back(std::move(ev));
}

void PhysicsWorld::OnEnd(b2Contact* k) {
  Collider* a = ColliderOf(k->GetFixtureA());
  Collider* b = ColliderOf(k->GetFixtureB());
  if (!a || !b) return;
  const Pair key = MakePair(a, b);
  auto it = touching_.find(key);
  if (it == touching_.end()) return;
  if (--it->second > 0) return;
  touching_.erase(it);
  if (rebuilding_ && (key.first == rebuilding_ || key.second == rebuilding_)) suspended_.insert(key);
}

void PhysicsWorld::Deliver(std::vector<PendingEvent>& events) {
  auto each = [](GameObject* obj, auto&& fn) {
    // By index: a handler may add components to its own object.
    for (size_t i = 0; i < obj->components().size(); ++i) fn(obj->components()[i].get());
  };
  for (PendingEvent& ev : events) {
    GameObject* oa = ev.a->gameObject();
    GameObject* ob = ev.b->gameObject();
    if (!oa->lifeToken()->alive || !ob->lifeToken()->alive) continue;
    Ref<GameObject> ra(oa), rb(ob);
    if (ev.trigger) {
      each(oa, [&](Component* c) { c->OnTriggerEnter(*ev.b); });
      if (ra && rb) each(ob, [&](Component* c) { c->OnTriggerEnter(*ev.a); });
    } else {
      Contact ca{ev.a, ev.b, ob, ev.points, -ev.normal};
      each(oa, [&](Component* c) { c->OnContact(ca); });
      Contact cb{ev.b, ev.a, oa, ev.points, ev.normal};
      if (ra && rb) each(ob, [&](Component* c) { c->OnContact(cb); });
    }
  }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::Changed(int layer) {
  if (ValidLayer(layer)) ++layerChanges_[static_cast<size_t>(layer)];
}

uint64_t PhysicsWorld::ChangesIn(uint32_t layerMask) const {
  // Each count only grows, so the sum over the mask stays the same only while none of them moves.
  uint64_t sum = 0;
  for (uint32_t m = layerMask; m != 0; m &= m - 1) sum += layerChanges_[static_cast<size_t>(std::countr_zero(m))];
  return sum;
}

namespace {

bool InMask(const Collider* c, uint32_t mask) {
  const int l = c->gameObject()->layer;
  return l >= 0 && l < Layers::kCount && ((mask >> l) & 1u);
}

class NearestRay : public b2RayCastCallback {
 public:
  explicit NearestRay(uint32_t mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (f->IsSensor()) return -1;
    Collider* c = ColliderOf(f);
    if (!c || !InMask(c, mask_)) return -1;
    hit = c;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;  // only nearer hits from here on
  }
  Collider* hit = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 1;

 private:
  uint32_t mask_;
};

class CircleOverlap : public b2QueryCallback {
 public:
  CircleOverlap(const b2CircleShape& circle, const b2Transform& xf, const b2AABB& box, uint32_t mask)
      : circle_(circle), xf_(xf), box_(box), mask_(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    // The layer first: a wide circle over the ground is told of every ground edge in its box.
    Collider* c = ColliderOf(f);
    if (!c || !InMask(c, mask_)) return true;
    // A chain is reported once per edge near the box; test each fixture once.
    if (!tested_.insert(f).second || seen_.count(c)) return true;
    const b2Shape* shape = f->GetShape();
    const b2Transform& bxf = f->GetBody()->GetTransform();
    for (int i = 0; i < shape->GetChildCount(); ++i) {
      if (shape->GetChildCount() > 1 && !b2TestOverlap(f->GetAABB(i), box_)) continue;
      if (b2TestOverlap(&circle_, 0, shape, i, xf_, bxf)) {
        seen_.insert(c);
        found.push_back(c);
        break;
      }
    }
    return true;
  }
  std::vector<Collider*> found;

 private:
  const b2CircleShape& circle_;
  b2Transform xf_;
  b2AABB box_;
  uint32_t mask_;
  std::unordered_set<const b2Fixture*> tested_;
  std::unordered_set<const Collider*> seen_;
};

}  // namespace

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  RaycastHit out;
  const float len = direction.Length();
  if (!(len > 1e-9f) || !(distance > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return out;
  Sync();
  if (!std::isfinite(distance) || distance > kMaxRayLength) distance = kMaxRayLength;
  const uint64_t changes = ChangesIn(layerMask);
  for (const RememberedRay& r : rays_)
    if (r.changes == changes && r.layerMask == layerMask && r.origin == origin && r.direction == direction &&
        r.distance == distance)
      return r.hit;
  const Vec2 d = direction / len;
  const b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * distance, origin.y + d.y * distance);
  NearestRay cb(layerMask);
  world_->RayCast(&cb, p1, p2);
  if (cb.hit) {
    out.collider = cb.hit;
    out.point = {cb.point.x, cb.point.y};
    out.normal = {cb.normal.x, cb.normal.y};
    out.distance = cb.fraction * distance;
  }
  const RememberedRay asked{origin, direction, distance, layerMask, changes, out};
  if (rays_.size() < kRememberedRays) {
    rays_.push_back(asked);
  } else {
    rays_[nextRay_] = asked;
    nextRay_ = (nextRay_ + 1) % kRememberedRays;
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask) {
  if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return {};
  Sync();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set(b2Vec2(centre.x, centre.y), 0.0f);
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  CircleOverlap cb(circle, xf, box, layerMask);
  world_->QueryAABB(&cb, box);
  return std::move(cb.found);
}

}  // namespace hf
