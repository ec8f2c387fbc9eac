/*
 * Forwards static calls to the physics world of the current runtime and holds no state itself.
 * Layer names are resolved to numbers here; number checks and the syncing of moved objects before
 * a query happen in the world.
 */
#include "platform/physics/physics2d.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace hf {

namespace {
// Looked up on each call, so nothing stays bound to an earlier runtime.
PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }
}  // namespace

Vec2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(Vec2 g) { World().SetGravity(g); }

RaycastHit Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return World().Raycast(origin, direction, distance, layerMask);
}

std::vector<Collider*> Physics2D::OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask) {
  return World().OverlapCircleAll(centre, radius, layerMask);
}

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
  World().SetLayerCollision(layerA, layerB, collide);
}

bool Physics2D::GetLayerCollision(int layerA, int layerB) { return World().GetLayerCollision(layerA, layerB); }

void Physics2D::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
  const int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
  // Either unknown name leaves the matrix unchanged; when both are unknown, the log names only the
  // first.
  if (la < 0 || lb < 0) {
    Debug::Log("Physics2D.SetLayerCollision: unknown layer \"" + std::string(la < 0 ? a : b) + "\"; ignored");
    return;
  }
  World().SetLayerCollision(la, lb, collide);
}

}  // namespace hf
