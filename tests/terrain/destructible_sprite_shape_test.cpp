// The destructible spline-shaped ground: its bits come from the profile's fill texture, its
// collider is traced at once around the box's centre, craters change the collider and what is
// drawn but never the profile's texture.
#include "terrain/destructible_sprite_shape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "support/terrain_fixture.h"

namespace hf::test {
namespace {

struct ShapeWorld : TerrainWorld {
  // A spline shape through `outline` (local units) with a fill texture; drawn as one picture or not.
  DestructibleSpriteShape* shapeThrough(std::initializer_list<Vec2> outline, TexturePtr fill, bool picture,
                                        std::vector<SpritePtr> edges = {}) {
    GameObject* o = rt.CreateObject("Ground");
    o->layer = Layers::NameToLayer("Ground");
    auto* c = o->AddComponent<SpriteShapeController>();
    c->paintPicture = picture;
    c->profile = std::make_shared<SpriteShapeProfile>();
    c->profile->fillTexture = std::move(fill);
    // Edge sprites for a direction no side of the box faces: listed, but the box stays the box.
    if (!edges.empty()) c->profile->angleRanges.push_back({10, 20, edges});
    for (Vec2 p : outline) c->spline().InsertPointAt(c->spline().GetPointCount(), Vec3{p, 0});
    o->AddComponent<SpriteShapeRenderer>();
    return o->AddComponent<DestructibleSpriteShape>();
  }
  // A spline box from `lo` to `hi`.
  DestructibleSpriteShape* shape(Vec2 lo, Vec2 hi, TexturePtr fill, bool picture,
                                 std::vector<SpritePtr> edges = {}) {
    return shapeThrough({lo, Vec2{lo.x, hi.y}, hi, Vec2{hi.x, lo.y}}, std::move(fill), picture, std::move(edges));
  }
  static Vec2 lowest(const std::vector<Vec2>& p) {
    Vec2 m = p.front();
    for (Vec2 q : p) m = {std::min(m.x, q.x), std::min(m.y, q.y)};
    return m;
  }
  static Vec2 highest(const std::vector<Vec2>& p) {
    Vec2 m = p.front();
    for (Vec2 q : p) m = {std::max(m.x, q.x), std::max(m.y, q.y)};
    return m;
  }
};

TEST_F(ShapeWorld, OpaqueFillGivesOneRectangleAroundTheBoxCentreAndLogsTheSpriteWidths) {
  rt.logs().SetKeepDebugLines(true);
  // The fill texture itself is read (not painted from the shape), whatever the outline.
  const std::vector<SpritePtr> edges{Sprite::Create(solidTexture(32, 8)), Sprite::Create(solidTexture(64, 8)),
                                     Sprite::Create(solidTexture(16, 8))};
  struct Case {
    Vec2 lo, hi;
    Vec2 first, last;
  };
  for (const Case& c : {Case{{-1.28f, -1.28f}, {1.28f, 1.28f}, {-1.275f, -1.275f}, {1.275f, 1.275f}},
                        // A box not centred on the object: the rectangle stays on the shape.
                        Case{{0, 0}, {2.56f, 2.56f}, {0.005f, 0.005f}, {2.555f, 2.555f}}}) {
    const size_t before = rt.logs().debugLines().size();
    DestructibleSpriteShape* d = shape(c.lo, c.hi, solidTexture(256, 256), false, edges);
    rt.Frame(kDt);
    const std::vector<std::string> widths(rt.logs().debugLines().begin() + static_cast<long>(before),
                                          rt.logs().debugLines().end());
    EXPECT_EQ(widths, (std::vector<std::string>{"32", "64", "16"}));
    EXPECT_NEAR(d->xBounds, 1.28f, 1e-5f);
    ASSERT_EQ(d->collider()->pathCount(), 1);
    EXPECT_EQ(d->islandCount, 1);
    const std::vector<Vec2>& path = d->collider()->GetPath(0);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(lowest(path).x, c.first.x, 1e-4f);
    EXPECT_NEAR(lowest(path).y, c.first.y, 1e-4f);
    EXPECT_NEAR(highest(path).x, c.last.x, 1e-4f);
    EXPECT_NEAR(highest(path).y, c.last.y, 1e-4f);
    rt.Destroy(d->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(ShapeWorld, ACraterChangesTheColliderAndThePictureButNotTheProfilesFill) {
  // Drawn as one picture: 400 x 200 pixels over x 1..5, y -1..1 of an object at (10, 0).
  DestructibleSpriteShape* d = shape({1, -1}, {5, 1}, solidTexture(8, 8), true);
  d->transform()->SetPosition({10, 0, 0});
  rt.Frame(kDt);
  auto* c = d->gameObject()->GetComponent<SpriteShapeController>();
  auto* r = d->gameObject()->GetComponent<SpriteShapeRenderer>();
  // The picture baked for this shape is the working picture itself (no second battle-size copy);
  // the profile's fill tile, shared by every shape of the look, is never written.
  ASSERT_EQ(c->spriteShape().fillTexture->width(), 400);
  EXPECT_EQ(c->picture(), d->tex);
  const TexturePtr fill = c->profile->fillTexture;
  const std::vector<std::uint8_t> fillBefore = bytesOf(*fill);
  const std::vector<Vec2> before = d->collider()->GetPath(0);
  EXPECT_NEAR(lowest(before).x, 1.005f, 1e-4f);
  EXPECT_NEAR(highest(before).y, 0.995f, 1e-4f);
  EXPECT_EQ(r->shownPicture(), d->tex);

  // A crater on the top edge at world (13, 1): pixel (200, 200) of the picture.
  d->ApplyDamage({13, 1}, 30);
  EXPECT_EQ(bytesOf(*fill), fillBefore);
  EXPECT_NE(d->collider()->GetPath(0), before);
  EXPECT_EQ(d->tex->GetPixel32(200, 190).a, 0);
  EXPECT_GT(d->tex->GetPixel32(200, 150).a, 0);
  EXPECT_EQ(r->shownPicture(), d->tex);
  EXPECT_EQ(d->spriteView()->texture(), d->tex);
  // The dent is in the collider where the crater is: no outline point above the crater's floor.
  for (Vec2 p : d->collider()->GetPath(0))
    if (std::fabs(p.x - 3) < 0.05f) {
      EXPECT_LT(p.y, 0.75f);
    }
}

TEST_F(ShapeWorld, ASplitKeepsTheLargestIslandAndDropsTheOthersWithOnlyTheirOwnPixels) {
  // A thin bar (x -1..1, y 0..0.2) on a tall block: a crater through the bar near its right end
  // cuts off a lump; the block with the rest of the bar stays, the lump falls as a sprite piece.
  auto* d =
      shapeThrough({{-1, -2}, {-1, 0.2f}, {1, 0.2f}, {1, 0}, {-0.5f, 0}, {-0.5f, -2}}, solidTexture(8, 8), true);
  d->gameObject()->GetComponent<SpriteShapeRenderer>()->sortingOrder = 3;
  d->doSplit = true;
  rt.Frame(kDt);
  const int before = d->islandCount;
  d->ApplyDamage({0.5f, 0.1f}, 25);
  rt.Frame(kDt);
  const std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_EQ(pieces.size(), 1u);
  GameObject* lump = pieces.front();
  ASSERT_NE(lump->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_NE(lump->GetComponent<DestructibleSprite>(), nullptr);
  EXPECT_NE(lump->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(lump->layer, Layers::NameToLayer("Ground"));
  EXPECT_EQ(lump->GetComponent<SpriteRenderer>()->sortingOrder, 3);
  EXPECT_GT(lump->transform().position().x, 0.7f);
  EXPECT_LT(lump->transform().position().y, 0.2f);
  // The shape stays, without the lump: none of its outline points lies right of the crater.
  ASSERT_EQ(objectsNamed("Ground").size(), 1u);
  EXPECT_EQ(d->islandCount, before);
  for (int p = 0; p < d->collider()->pathCount(); ++p)
    for (Vec2 q : d->collider()->GetPath(p)) EXPECT_LT(q.x, 0.5f);
  // ...nor in its picture: the lump's pixels are transparent there now (x 0.9 is column 190).
  EXPECT_EQ(d->tex->GetPixel32(190, 210).a, 0);
  EXPECT_GT(d->tex->GetPixel32(10, 210).a, 0);
}

TEST_F(ShapeWorld, ALumpTakesNoneOfTheGroundInsideItsBox) {
  // A hook: a bar (x -1..0, y 1.5..1.8) with a leg hanging down its left end to y 0.6, over a
  // floor (x -0.7..0, y 0..1.2) that reaches into the hook's box. A crater where the bar joins
  // the block cuts the hook loose; its piece carries the hook and none of the floor.
  auto* d = shapeThrough({{-0.7f, 0},
                          {-0.7f, 1.2f},
                          {0, 1.2f},
                          {0, 1.5f},
                          {-0.8f, 1.5f},
                          {-0.8f, 0.6f},
                          {-1, 0.6f},
                          {-1, 1.8f},
                          {0, 1.8f},
                          {0, 2},
                          {1, 2},
                          {1, 0}},
                         solidTexture(8, 8), true);
  d->doSplit = true;
  rt.Frame(kDt);
  d->ApplyDamage({-0.1f, 1.65f}, 25);
  rt.Frame(kDt);
  const std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_EQ(pieces.size(), 1u);
  const Texture& hook = *pieces.front()->GetComponent<SpriteRenderer>()->sprite->texture();
  ASSERT_GT(hook.height(), 100);
  int opaque = 0;
  for (int y = 0; y < hook.height(); ++y)
    for (int x = 0; x < hook.width(); ++x) opaque += hook.GetPixel32(x, y).a > 0 ? 1 : 0;
  // The bar left of the crater (about 65 x 30 pixels) and the leg (20 x 90); the floor inside
  // the box would add some 35 x 60 more.
  EXPECT_GT(opaque, 3000);
  EXPECT_LT(opaque, 3800);
  // World (-0.5, 1.0), on the floor, is pixel (50, 40) of the hook's box: left clear.
  EXPECT_EQ(hook.GetPixel32(50, 40).a, 0);
  EXPECT_GT(hook.GetPixel32(10, 40).a, 0);
}

}  // namespace
}  // namespace hf::test
