// The mountain strip: its mesh from the height curve, and its collider.
#include "ground/mesh_mount.h"

#include <gtest/gtest.h>

#include "ground/ground_fixture.h"
#include "platform/physics/mesh_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/mesh_filter.h"

namespace hf::test {
namespace {

struct MountWorld : ::testing::Test {
  Runtime rt;
  MeshMount* mount(HeightCurve curve) {
    GameObject* o = rt.CreateObject("Mount");
    auto* m = o->AddComponent<MeshMount>();
    m->anim = std::move(curve);
    m->mat.color = Color{0.5f, 0.4f, 0.3f, 1};
    rt.Frame(kFrame);
    return m;
  }
  static const Mesh& meshOf(MeshMount* m) { return *m->gameObject()->GetComponent<MeshFilter>()->mesh(); }
  // Signed area of triangle t as seen along +z (positive: counter-clockwise).
  static float Winding(const Mesh& m, int t) {
    const Vec3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
               c = m.vertices[m.triangles[3 * t + 2]];
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  }
};

TEST_F(MountWorld, TheStripsLayoutTextureAndMaterial) {
  MeshMount* m = mount(HeightCurve::Constant(2));
  const Mesh& mesh = meshOf(m);
  ASSERT_EQ(mesh.vertices.size(), 102u);
  ASSERT_EQ(mesh.uv.size(), 102u);
  ASSERT_EQ(mesh.triangles.size(), 300u);
  EXPECT_EQ(mesh.normals.size(), 102u);
  EXPECT_EQ(mesh.vertices[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(mesh.vertices[1], (Vec3{0, 1, 0}));
  EXPECT_NEAR(mesh.vertices[100].x, 10, 1e-5f);
  EXPECT_EQ(mesh.vertices[101].y, 2);
  EXPECT_EQ(mesh.uv[1], (Vec2{0, 1}));
  EXPECT_EQ(mesh.uv[2], (Vec2{0, 0}));
  EXPECT_NEAR(mesh.uv[101].x, 0.98f, 1e-6f);
  EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6),
            (std::vector<int>{0, 1, 2, 3, 2, 1}));
  auto* r = m->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->material.color, (Color{0.5f, 0.4f, 0.3f, 1}));
  EXPECT_EQ(r->drawnMesh(), &mesh);
  // A block 2 high from 0.2 to 10: solid inside, nothing above it.
  EXPECT_FALSE(Physics2D::OverlapCircleAll({5, 1}, 0.1f).empty());
  EXPECT_EQ(m->collider()->shapeCount(), 100);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({5, 2.3f}, 0.1f).empty());
}

TEST_F(MountWorld, ACurveOfZeroLeavesOnlyTheFirstColumn) {
  MeshMount* m = mount(HeightCurve::Constant(0));
  const Mesh& mesh = meshOf(m);
  for (int k = 1; k <= 50; ++k) EXPECT_EQ(mesh.vertices[static_cast<size_t>(2 * k + 1)].y, 0);
  // Only the first column's first triangle has area (its second has two corners at (0.2, 0));
  // every other triangle is flat and gets no shape.
  EXPECT_FALSE(Physics2D::OverlapCircleAll({0.05f, 0.3f}, 0.02f).empty());
  EXPECT_EQ(m->collider()->shapeCount(), 1);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({5, 0.3f}, 0.1f).empty());
}

TEST_F(MountWorld, TopsBelowTheAxisTurnTheirTrianglesWinding) {
  // Up to t = 0.5 above the axis, then below it.
  MeshMount* m = mount(HeightCurve{{0, 1, 0, 0}, {0.49f, 1, 0, 0}, {0.51f, -1, 0, 0}, {1, -1, 0, 0}});
  const Mesh& mesh = meshOf(m);
  for (int i : {3, 10, 20}) {
    EXPECT_LT(Winding(mesh, 2 * i), 0) << "clockwise above, column " << i;
    EXPECT_LT(Winding(mesh, 2 * i + 1), 0) << "clockwise above, column " << i;
  }
  for (int i : {30, 40, 48}) {
    EXPECT_GT(Winding(mesh, 2 * i), 0) << "the other way below, column " << i;
    EXPECT_GT(Winding(mesh, 2 * i + 1), 0) << "the other way below, column " << i;
  }
  // Either winding collides: solid under the axis on the right, above it on the left.
  EXPECT_FALSE(Physics2D::OverlapCircleAll({8, -0.5f}, 0.1f).empty());
  EXPECT_FALSE(Physics2D::OverlapCircleAll({2, 0.5f}, 0.1f).empty());
}

}  // namespace
}  // namespace hf::test
