// A spline-shaped sprite on screen: its baked picture, a newer picture handed to it, its meshes,
// and a mesh renderer drawing its filter's mesh.
#include <gtest/gtest.h>

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "render/render_fixture.h"

namespace hf::test {
namespace {

// Shared setup for the shape tests: Shape() puts a green 4 x 2 unit box into the runtime, and each
// test then measures the coloured pixels that Draw() returns.
class ShapeDrawing : public RenderTest {
 protected:
  // With picture true the shape should reach the screen as one baked picture, with false as its
  // meshes; everything else is the same, so both ways can be held to one set of expectations.
  SpriteShapeController* Shape(bool picture) {
    GameObject* o = rt.CreateObject("Shape");
    auto* c = o->AddComponent<SpriteShapeController>();
    c->paintPicture = picture;
    c->profile = std::make_shared<SpriteShapeProfile>();
    c->profile->fillTexture = Solid(4, 4, {20, 220, 40, 255});
    // Inserting at the current point count appends, so the corners keep this order: up the left
    // side, across the top, down the right.
    for (Vec3 p : {Vec3{-2, -1}, Vec3{-2, 1}, Vec3{2, 1}, Vec3{2, -1}})
      c->spline().InsertPointAt(c->spline().GetPointCount(), p);
    o->AddComponent<SpriteShapeRenderer>();
    return c;
  }
};

TEST_F(ShapeDrawing, PictureOrMeshesCoverTheShapeAndANewerPictureReplacesTheBakedOne) {
  // A pass has to remove its shape, since the next one measures every green pixel on screen.
  for (bool picture : {true, false}) {
    SpriteShapeController* c = Shape(picture);
    const PixelBox green = Find(Draw(), [](Color32 p) { return Near(p, {20, 220, 40, 255}); });
    ASSERT_FALSE(green.empty()) << picture;
    EXPECT_NEAR(green.x1 - green.x0 + 1, 4 * kPxPerUnit, 3) << picture;
    EXPECT_NEAR(green.y1 - green.y0 + 1, 2 * kPxPerUnit, 3) << picture;
    EXPECT_NEAR((green.x0 + green.x1) * 0.5f, kW / 2, 2) << picture;
    auto* r = c->gameObject()->GetComponent<SpriteShapeRenderer>();
    EXPECT_NEAR(r->bounds().extents.x, 2, 1e-5f);
    if (picture) {
      // 400 x 200 has the 2:1 proportions of the 4 x 2 box, so the red picture must cover exactly
      // as many pixels as the green did.
      r->SetPicture(Solid(400, 200, {230, 30, 30, 255}));
      const std::vector<Color32> px = Draw();
      EXPECT_TRUE(Find(px, [](Color32 p) { return Near(p, {20, 220, 40, 255}); }).empty());
      EXPECT_EQ(Find(px, [](Color32 p) { return Near(p, {230, 30, 30, 255}); }).count, green.count);
    }
    rt.Destroy(c->gameObject());
    rt.Frame(1.0f / 60);
  }
}

TEST_F(ShapeDrawing, MeshRendererDrawsItsFiltersMesh) {
  GameObject* o = rt.CreateObject("Mount");
  auto* filter = o->AddComponent<MeshFilter>();
  Mesh& m = *filter->mesh();
  m.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  o->AddComponent<MeshRenderer>()->material.color = Color{0.9f, 0.8f, 0.1f, 1};
  // The colour channels times 255, rounded: 0.9 gives 229.5 and so 230, 0.8 gives 204, 0.1 gives
  // 25.5 and so 26.
  const PixelBox box = Find(Draw(), [](Color32 p) { return Near(p, {230, 204, 26, 255}); });
  // The mesh starts at world x = 0, which is the middle of the screen, and runs 2 units to the
  // right.
  EXPECT_NEAR(box.x0, kW / 2, 2);
  EXPECT_NEAR(box.x1 - box.x0 + 1, 2 * kPxPerUnit, 3);
}

}  // namespace
}  // namespace hf::test
