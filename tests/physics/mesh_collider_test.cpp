// A static collider made of a mesh's triangles.
#include <gtest/gtest.h>

#include "physics/physics_fixture.h"
#include "platform/physics/mesh_collider2d.h"

namespace hf::test {
namespace {

TEST(MeshCollider, TrianglesOfEitherWindingStopBodiesAndSliversAreSkipped) {
  Runtime rt;
  // A 4 x 1 block as two triangles wound opposite ways, a degenerate one and one with a bad index.
  const std::vector<Vec3> vertices{{-2, -1, 0}, {2, -1, 0}, {2, 0, 0}, {-2, 0, 0}, {5, 5, 0}};
  const std::vector<int> triangles{0, 1, 2, 0, 3, 2, 0, 1, 1, 0, 1, 9};
  GameObject* ground = rt.CreateObject("Ridge");
  auto* mc = ground->AddComponent<MeshCollider2D>();
  mc->SetMesh(vertices, triangles);
  GameObject* ball = rt.CreateObject("Ball");
  ball->transform().SetPosition({1, 2, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  for (int i = 0; i < 150; ++i) rt.Frame(kStep);
  EXPECT_EQ(mc->shapeCount(), 2);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
  // A query inside the block finds it.
  EXPECT_FALSE(Physics2D::OverlapCircleAll({-1.5f, -0.5f}, 0.1f).empty());
}

}  // namespace
}  // namespace hf::test
