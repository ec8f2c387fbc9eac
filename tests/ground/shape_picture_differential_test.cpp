// The picture a spline-shaped ground is painted into, against the reference painting: the same
// pixels whether painted into fresh memory or into the run's reused picture, and from them the
// same bits and collider. Over several seeds of both battle grounds, and over shapes whose fill
// tiles at other scales than the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/shape_picture.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "reference/shape_picture_reference.h"
#include "support/spline_ground.h"
#include "terrain/destructible_sprite_shape.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf {
namespace {

// Empty when the pictures agree; otherwise where they first differ.
std::string Difference(const Texture& got, const Texture& want) {
  if (got.width() != want.width() || got.height() != want.height())
    return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height()) + " against " +
           std::to_string(want.width()) + "x" + std::to_string(want.height());
  const size_t n = static_cast<size_t>(got.width()) * static_cast<size_t>(got.height());
  for (size_t i = 0; i < n; ++i)
    if (std::memcmp(got.data() + i * 4, want.data() + i * 4, 4) != 0)
      return "pixel (" + std::to_string(i % static_cast<size_t>(got.width())) + ", " +
             std::to_string(i / static_cast<size_t>(got.width())) + ")";
  return "";
}

// Reads the opaque pixels of each band as the painter reports it, and counts how often each row
// was reported.
struct RowsHeard : PaintedRows {
  int begun = 0;
  BinaryImage bits;
  std::vector<int> heard;
  void Begin(int width, int height) override {
    ++begun;
    bits = BinaryImage(width, height);
    heard.assign(static_cast<size_t>(height), 0);
  }
  void Rows(const uint8_t* rgba, int first, int last) override {
    BinaryImageRowsFromRGBA(bits, rgba, first, last);
    for (int r = first; r <= last; ++r) ++heard[static_cast<size_t>(r)];
  }
  // Empty when every row was heard once, after the one Begin, and the bits read then are the
  // finished picture's.
  std::string Check(const Texture& picture) const {
    if (begun != 1) return "Begin heard " + std::to_string(begun) + " times";
    for (size_t r = 0; r < heard.size(); ++r)
      if (heard[r] != 1) return "row " + std::to_string(r) + " heard " + std::to_string(heard[r]) + " times";
    if (!(bits == BinaryImageFromTex(picture))) return "the bits read as painted are not the picture's";
    return "";
  }
};

int Pieces(const Runtime& rt) {
  int n = 0;
  for (const auto& o : rt.objects()) n += o->name == "DestructibleSpritePiece" && !o->destroyRequested();
  return n;
}

TEST(SplineGroundPicture, BattleGroundsPaintBitsAndColliderAsTheReferenceFreshAndReused) {
  Runtime rt;
  const Texture* last = nullptr;
  for (int map : test::SplineGroundMaps())
    for (uint64_t seed : {1u, 2u, 7u, 19u, 40u}) {
      const std::string what = "map " + std::to_string(map) + " seed " + std::to_string(seed);
      GameObject* o = test::BuildSplineGroundAsABattleDoes(rt, map, seed);
      auto* c = o->GetComponent<SpriteShapeController>();
      auto* d = o->GetComponent<DestructibleSpriteShape>();
      ASSERT_TRUE(c && d && d->tex && d->hasBinaryImage()) << what;
      ASSERT_EQ(Pieces(rt), 0) << what << ": a lump fell at the start; pick another seed";
      // No fresh memory: painted into the picture the last ground let go of.
      if (last) {
        EXPECT_EQ(c->picture().get(), last) << what;
      }
      last = c->picture().get();

      const TexturePtr want = ref::PaintShapePicture(c->bakedShape(), *c->profile);
      // The same shape painted again while the ground holds its picture: into fresh memory.
      EXPECT_EQ(Difference(*PaintShapePicture(c->bakedShape(), *c->profile), *want), "") << what << ", fresh";

      // The ground's own picture (from the second seed on, painted into the last ground's memory),
      // as its first frame left it: painted, then made transparent where tidying cleared bits.
      const BinaryImage bits = tidyBinaryImage(BinaryImageFromTex(*want));
      const TexturePtr tidied = want->Copy();
      ASSERT_TRUE(ApplyBinaryImageToTexture(*tidied, bits, BitRect{0, 0, bits.x - 1, bits.y - 1}));
      EXPECT_EQ(d->tex, c->picture()) << what;
      EXPECT_EQ(Difference(*d->tex, *tidied), "") << what << ", the ground's picture";
      EXPECT_TRUE(d->binaryImageView() == bits) << what;

      // The collider: the outline traced from those bits, placed around the shape's box.
      OutlineTracer tracer(bits);
      const Paths paths = tracer.Trace();
      const PolygonCollider2D* poly = d->collider();
      ASSERT_EQ(poly->pathCount(), static_cast<int>(paths.size())) << what;
      const Vec2 centre =
          (o->GetComponent<SpriteShapeRenderer>()->bounds().center - o->transform().position()).xy();
      for (size_t p = 0; p < paths.size(); ++p) {
        const std::vector<Vec2>& got = poly->GetPath(static_cast<int>(p));
        ASSERT_EQ(got.size(), paths[p].size()) << what << " path " << p;
        for (size_t i = 0; i < got.size(); ++i) {
          const Vec2 at{(static_cast<float>(paths[p][i].x) + 0.5f) / 100 - d->xBounds + centre.x,
                        (static_cast<float>(paths[p][i].y) + 0.5f) / 100 - d->yBounds + centre.y};
          ASSERT_NEAR(got[i].x, at.x, 1e-4f) << what << " path " << p << " point " << i;
          ASSERT_NEAR(got[i].y, at.y, 1e-4f) << what << " path " << p << " point " << i;
        }
      }
      // Gone before the next seed, so that one is painted into this one's picture.
      rt.Destroy(o);
      rt.Frame(1.0f / 60);
    }
}

// A fill whose texels are not the picture's pixels (fewer or more per unit), part transparent, in
// a shape whose rows cross the outline several times, an edge along its top; painted one after
// another into the reused picture (each shape of another size) and into fresh memory.
TEST(SplineGroundPicture, AnEmptyShapeTellsOfItsOneTransparentRow) {
  RowsHeard rows;
  const TexturePtr pic = PaintShapePicture(BakedShape{}, SpriteShapeProfile{}, 100, true, &rows);
  EXPECT_EQ(pic->width(), 1);
  EXPECT_EQ(rows.Check(*pic), "");
  EXPECT_FALSE(rows.bits.Get(0, 0));
}

TEST(SplineGroundPicture, OtherTileScalesAndConcaveShapesPaintAsTheReference) {
  TexturePtr tile = Texture::Create(13, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      tile->SetPixel32(x, y,
                       Color32{static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 31), 90,
                               static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 255 - x * 9)});
  TexturePtr edge = Texture::Create(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      edge->SetPixel32(x, y, Color32{200, static_cast<uint8_t>(x * 15), 40, static_cast<uint8_t>(y * 32)});
  const SpritePtr edgeSprite = Sprite::Create(edge, Rect{0, 0, 16, 8}, Vec2{0.5f, 0.5f}, 100);
  for (float fillPpu : {37.0f, 100.0f, 250.0f}) {
    SpriteShapeProfile profile;
    profile.fillTexture = tile;
    profile.fillPixelsPerUnit = fillPpu;
    profile.angleRanges.push_back({45, 135, {edgeSprite}});
    Spline s;
    // A comb: two teeth up, one notch that dips below the teeth's feet.
    for (Vec3 p : {Vec3{-1.3f, -0.7f}, Vec3{-1.3f, 0.9f}, Vec3{-0.6f, 0.9f}, Vec3{-0.4f, -0.2f}, Vec3{0.2f, 1.1f},
                   Vec3{0.7f, 0.1f}, Vec3{1.15f, 0.8f}, Vec3{1.15f, -0.7f}})
      ASSERT_TRUE(s.InsertPointAt(s.GetPointCount(), p));
    s.SetTangentMode(4, ShapeTangentMode::Continuous);
    s.SetLeftTangent(4, {-0.3f, 0.05f, 0});
    s.SetRightTangent(4, {0.3f, -0.05f, 0});
    const BakedShape b = BakeSpriteShape(s, profile);
    for (bool withEdges : {false, true}) {
      const TexturePtr want = ref::PaintShapePicture(b, profile, 100, withEdges);
      const TexturePtr held = PaintShapePicture(b, profile, 100, withEdges);
      EXPECT_EQ(Difference(*held, *want), "") << fillPpu << " " << withEdges;
      // Painted while `held` is kept: into other memory, telling of its rows as they are done.
      RowsHeard rows;
      const TexturePtr told = PaintShapePicture(b, profile, 100, withEdges, &rows);
      EXPECT_EQ(Difference(*told, *want), "") << fillPpu << " " << withEdges;
      EXPECT_EQ(rows.Check(*told), "") << fillPpu << " " << withEdges;
    }
  }
}

}  // namespace
}  // namespace hf
