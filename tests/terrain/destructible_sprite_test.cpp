// The destructible sprite's worked examples: crater mapping, collider paths, splitting, the
// all-cleared ground and the diagnostic views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/physics/rigidbody2d.h"
#include "support/terrain_fixture.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"

namespace hf::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Reads the bit image rather than the texture, so a test can check the bits and the picture apart.
// Pairs are (column, row), and a set compares equal whatever order the pixels were found in.
PixelSet clearedPixels(const DestructibleSprite& d) {
  PixelSet out;
  const BinaryImage& b = d.binaryImageView();
  for (int r = 0; r < b.y; ++r)
    for (int c = 0; c < b.x; ++c)
      if (!b.Get(c, r)) out.insert({c, r});
  return out;
}

// The expected crater, worked out by brute force and clipped to a w by h image. The edge counts as
// inside: with the centre on a whole pixel, radius 0 still holds that one pixel, and radius 3
// holds 7 + 2*5 + 2*5 + 2*1 = 29.
PixelSet disc(float cx, float cy, float radius, int w, int h) {
  PixelSet out;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (std::hypot(c - cx, r - cy) <= radius) out.insert({c, r});
  return out;
}

using DestructibleSpriteExamples = TerrainWorld;

TEST_F(DestructibleSpriteExamples, HitFarOutsideChangesNoPixelAndSetsTheBorderPath) {
  TexturePtr original = solidTexture(200, 100);
  DestructibleSprite* d = startedSprite(original, {3, 4, 0});
  // The bounds are half the size in world units, at 100 pixels to the unit: 200 pixels give 1.0
  // and 100 give 0.5.
  EXPECT_FLOAT_EQ(d->xBounds, 1.0f);
  EXPECT_FLOAT_EQ(d->yBounds, 0.5f);
  // The first collider is traced from the bit image at the start, as every later one is.
  ASSERT_EQ(d->collider()->pathCount(), 1);
  // Held by value, because the hit sets the collider's path again and a reference would then show
  // the new points on both sides of the comparison below.
  const std::vector<Vec2> atStart = d->collider()->GetPath(0);
  d->ApplyDamage({50, 50}, 10);
  EXPECT_TRUE(clearedPixels(*d).empty());
  EXPECT_EQ(bytesOf(*d->tex), bytesOf(*original));
  ASSERT_EQ(d->collider()->pathCount(), 1);
  EXPECT_EQ(d->islandCount, 1);
  // Corners lie at pixel centres, not at the picture's edge: column 0 is 0.5/100 - 1 = -0.995 and
  // column 199 is 199.5/100 - 1 = 0.995; rows 0 and 99 give -0.495 and 0.495. The path starts at
  // the lower left, goes up first, and keeps only the corners of its straight runs.
  const std::vector<Vec2> expected{{-0.995f, -0.495f}, {-0.995f, 0.495f}, {0.995f, 0.495f}, {0.995f, -0.495f}};
  const std::vector<Vec2>& got = d->collider()->GetPath(0);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << i;
  }
  // Exact equality holds here, unlike against the written-out decimals: an untouched bit image
  // must trace to the very same floats.
  EXPECT_EQ(got, atStart);
  // The picture shown is the working texture, through a sprite of the same rectangle.
  EXPECT_EQ(rendererOf(*d).sprite->texture(), d->tex);
  EXPECT_EQ(rendererOf(*d).sprite->rect(), (Rect{0, 0, 200, 100}));
}

TEST_F(DestructibleSpriteExamples, HitAtItsPositionCentresTheCraterOnTheMiddlePixel) {
  for (int radius : {0, 3}) {
    SCOPED_TRACE(radius);
    TexturePtr original = solidTexture(200, 100);
    DestructibleSprite* d = startedSprite(original, {-2, 1, 0});
    // The hit is given in world units. At the sprite's own position the local offset is zero, so
    // the crater's centre is pixel ((0 + 1.0) * 100, (0 + 0.5) * 100) = (100, 50).
    d->ApplyDamage({-2, 1}, radius);
    const PixelSet cleared = clearedPixels(*d);
    EXPECT_EQ(cleared, disc(100, 50, float(radius), 200, 100));
    EXPECT_EQ(cleared.size(), radius == 0 ? 1u : 29u);
    // Cleared pixels turn transparent and keep their colour; nothing else changes.
    for (int r = 0; r < 100; ++r) {
      for (int c = 0; c < 200; ++c) {
        // The original can serve as the reference because the sprite writes to its own working
        // copy, never to the texture it was given.
        Color32 want = original->GetPixel32(c, r);
        if (cleared.count({c, r})) want.a = 0;
        ASSERT_EQ(d->tex->GetPixel32(c, r), want) << c << "," << r;
      }
    }
  }
}

TEST_F(DestructibleSpriteExamples, TurnedAQuarterAHitAboveLandsRightOfTheCentre) {
  DestructibleSprite* d = makeSprite(solidTexture(200, 100), {1, 1, 0});
  // Turned before the first frame. A hit 0.5 above in the world, turned back by 90 degrees, is 0.5
  // along the sprite's own x axis: pixel ((0.5 + 1.0) * 100, 50) = (150, 50).
  d->transform()->SetRotation(Quat::Euler(0, 0, 90));
  rt.Frame(kDt);
  d->ApplyDamage({1, 1.5f}, 1);
  const PixelSet cleared = clearedPixels(*d);
  EXPECT_TRUE(cleared.count({150, 50}));
  // A disc of radius 1 has five pixels, four of them exactly on its edge. The rotation is done in
  // floats and can shift the centre by a hair, enough to lose an edge pixel, so neither the count
  // nor the set is compared exactly.
  EXPECT_GE(cleared.size(), 4u);
  for (auto [c, r] : cleared) EXPECT_LE(std::hypot(c - 150.0, r - 50.0), 1.0) << c << "," << r;
}

TEST_F(DestructibleSpriteExamples, LocalXScaleHalvesTheOffsetInPixels) {
  const struct {
    float scaleX;
    std::pair<int, int> pixel;
  } cases[] = {{1, {150, 50}}, {2, {125, 50}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.scaleX);
    DestructibleSprite* d = makeSprite(solidTexture(200, 100));
    d->transform()->SetLocalScale({k.scaleX, 1, 1});
    rt.Frame(kDt);
    // Radius 0 clears one pixel and so shows exactly where the hit was mapped. At scale 2 the
    // world offset of 0.5 is 0.25 locally: (0.25 + 1.0) * 100 = 125.
    d->ApplyDamage({0.5f, 0}, 0);
    EXPECT_EQ(clearedPixels(*d), (PixelSet{k.pixel}));
  }
}

TEST_F(DestructibleSpriteExamples, CraterThroughASmallSpriteWithoutSplitKeepsItWholeWithTwoPaths) {
  DestructibleSprite* d = startedSprite(solidTexture(40, 20), {5, 5, 0});
  EXPECT_FLOAT_EQ(d->xBounds, 0.2f);
  EXPECT_FLOAT_EQ(d->yBounds, 0.1f);
  // The centre is pixel (20, 10), so column 20 is cleared from row 0 to row 19. In row 0 it is the
  // only pixel hit, at a distance of exactly 10; were the disc's edge left out, that pixel would
  // still join the two halves.
  d->ApplyDamage({5, 5}, 10);
  EXPECT_EQ(d->islandCount, 2);
  const auto paths = pathsOf(*d->collider());
  ASSERT_EQ(paths.size(), 2u);
  // Points are written as pixels, with the bounds needed to bring them into local units.
  EXPECT_EQ(paths[0],
            localPath({{0, 0}, {0, 19}, {13, 19}, {10, 15}, {10, 11}, {10, 9}, {10, 5}, {15, 0}}, 0.2f, 0.1f));
  // The right island's outer edges, lost to the tracer's cut-back, come back as a detour out along
  // them and back.
  EXPECT_EQ(paths[1], localPath({{21, 0},
                                 {25, 0},
                                 {30, 5},
                                 {30, 9},
                                 {30, 11},
                                 {30, 15},
                                 {28, 19},
                                 {39, 19},
                                 {39, 0},
                                 {26, 0},
                                 {39, 0},
                                 {39, 19},
                                 {28, 19}},
                                0.2f, 0.1f));
  // A frame is run first so that a destroy or a split put off until then would show. Without
  // doSplit the object stays, with both islands as paths of its one collider.
  rt.Frame(kDt);
  EXPECT_FALSE(d->gameObject()->destroyRequested());
  EXPECT_TRUE(objectsNamed("DestructibleSpritePiece").empty());
}

TEST_F(DestructibleSpriteExamples, CraterThroughASmallSpriteWithSplitMakesTwoPiecesAndGoes) {
  DestructibleSprite* d = makeSprite(solidTexture(40, 20), {1, 2, 0.5f}, "Enemy");
  d->doSplit = true;
  SpriteRenderer* sr = d->gameObject()->GetComponent<SpriteRenderer>();
  // Colour and sorting order are set to unusual values, so that a piece with mere defaults cannot
  // pass the checks below.
  sr->color = Color{0.5f, 0.25f, 1, 0.75f};
  sr->sortingOrder = 3;
  rt.Frame(kDt);
  // Watches the object's life: the request to destroy only marks it, and it goes in the next
  // frame. Everything read through d or sr must therefore come before that frame.
  Ref<GameObject> self(d->gameObject());
  d->ApplyDamage({1, 2}, 10);
  EXPECT_EQ(d->islandCount, 2) << "the split object still finishes its rebuild";
  const std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_EQ(pieces.size(), 2u);
  // Boxes are inclusive, and a piece's size is max minus min, one less than the pixels spanned: 19
  // - 0 = 19 and 39 - 21 = 18. The offset dx is that of the box's middle pixel, halved in whole
  // numbers: (0 + 19) / 2 = 9 gives 9.5/100 - 0.2 = -0.105, and (21 + 39) / 2 = 30 gives 30.5/100
  // - 0.2 = 0.105.
  const struct {
    int minX, maxX, w, h;
    float dx;
  } want[] = {{0, 19, 19, 19, -0.105f}, {21, 39, 18, 19, 0.105f}};
  // Pieces are matched to the table by index, so the left island has to come first.
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    GameObject* p = pieces[k];
    EXPECT_EQ(p->layer, Layers::NameToLayer("Enemy"));
    EXPECT_EQ(p->tag, "Untagged");
    const Vec3 pos = p->transform().position();
    EXPECT_NEAR(pos.x, 1 + want[k].dx, 1e-5);
    // Rows 0 to 19 have middle pixel 9, and 9.5/100 - 0.1 = -0.005.
    EXPECT_NEAR(pos.y, 2 - 0.005f, 1e-5);
    EXPECT_FLOAT_EQ(pos.z, 0.5f);
    EXPECT_EQ(p->transform().rotation(), Quat{});
    EXPECT_EQ(p->transform().localScale(), (Vec3{1, 1, 1}));
    const SpriteRenderer* psr = p->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(psr && psr->sprite);
    const Texture& pt = *psr->sprite->texture();
    ASSERT_EQ(pt.width(), want[k].w);
    ASSERT_EQ(pt.height(), want[k].h);
    EXPECT_EQ(psr->sprite->rect(), (Rect{0, 0, float(want[k].w), float(want[k].h)}));
    EXPECT_EQ(psr->sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(psr->color, sr->color);
    EXPECT_EQ(psr->sortingOrder, 3);
    // Every pixel of the box but its last column and row, crater included, as the picture shows it.
    for (int r = 0; r < want[k].h; ++r)
      for (int c = 0; c < want[k].w; ++c)
        ASSERT_EQ(pt.GetPixel32(c, r), d->tex->GetPixel32(want[k].minX + c, r)) << c << "," << r;
    const Rigidbody2D* body = p->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    const DestructibleSprite* pd = p->GetComponent<DestructibleSprite>();
    ASSERT_NE(pd, nullptr);
    // The setting is handed on, so a piece can split again when it is hit.
    EXPECT_TRUE(pd->doSplit);
    EXPECT_NE(p->GetComponent<PolygonCollider2D>(), nullptr);
  }
  EXPECT_TRUE(self->destroyRequested());
  rt.Frame(kDt);
  EXPECT_FALSE(self);
  // At their first frame the pieces take their own bounds and bit images.
  const DestructibleSprite* left = pieces[0]->GetComponent<DestructibleSprite>();
  // Half of 19 pixels at 100 to the unit; the bounds come from the piece's own texture, not from
  // the sprite it was cut from.
  EXPECT_FLOAT_EQ(left->xBounds, 19 / 200.0f);
  EXPECT_FLOAT_EQ(left->yBounds, 19 / 200.0f);
  EXPECT_TRUE(left->hasBinaryImage());
}

TEST_F(DestructibleSpriteExamples, CraterThatRemovesEverythingLeavesNoPathAndAClearPicture) {
  DestructibleSprite* d = startedSprite(solidTexture(40, 20));
  // The farthest corner is about 22 pixels from the centre, so radius 100 takes every pixel. The
  // path traced at the start must then be removed, not left behind as an invisible collider.
  d->ApplyDamage({0, 0}, 100);
  EXPECT_EQ(d->collider()->pathCount(), 0);
  EXPECT_EQ(d->islandCount, 0);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 40; ++c) ASSERT_EQ(d->tex->GetPixel32(c, r).a, 0);
}

// A block with a one-pixel spur and a speck: tidying removes them, so the views differ.
TexturePtr spurTexture() {
  // The block fills columns 4 to 19 and rows 3 to 14, the spur is row 9 from column 20 to 26, and
  // the speck is (2, 17). The last test reads single pixels by these positions.
  return paintTexture(30, 20, [](int c, int r) {
    return (c >= 4 && c < 20 && r >= 3 && r < 15) || (r == 9 && c >= 20 && c < 27) || (c == 2 && r == 17);
  });
}

TEST_F(DestructibleSpriteExamples, OutlineViewsShowTheSamePictureAndTurnThemselvesOff) {
  DestructibleSprite* d = startedSprite(spurTexture());
  const auto expected = bytesOf(*BinaryImage2Texture(outline(tidyBinaryImage(BinaryImageFromTex(*d->tex)))));
  std::vector<std::vector<std::uint8_t>> shown;
  // Either toggle alone and both together must give the same picture, and a single frame must
  // reset both.
  for (auto toggles : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    d->doSub = toggles.first;
    d->doSub2 = toggles.second;
    rt.Frame(kDt);
    EXPECT_FALSE(d->doSub);
    EXPECT_FALSE(d->doSub2);
    shown.push_back(bytesOf(*rendererOf(*d).sprite->texture()));
    EXPECT_EQ(shown.back(), expected);
  }
  // Later craters write to tex, so a view must be drawn into a texture of its own.
  EXPECT_NE(rendererOf(*d).sprite->texture(), d->tex) << "showing a view leaves tex alone";
}

TEST_F(DestructibleSpriteExamples, EachDiagnosticViewActsOnceOnTheNextFrame) {
  // Must come before the cases run, as the count at the end reads the debug lines they leave.
  rt.logs().SetKeepDebugLines(true);
  using Toggle = bool DestructibleSprite::*;
  const BinaryImage raw = BinaryImageFromTex(*spurTexture());
  const BinaryImage tidy = tidyBinaryImage(raw);
  BinaryImage lines = outline(tidy);
  // Copied before the trace, because tracing uses up the outline it walks; the doVert picture
  // below needs the untraced one.
  const BinaryImage linesSize = lines;
  const Paths traced = getPaths(lines);
  const struct {
    const char* name;
    Toggle toggle;
    TexturePtr picture;  // nullptr: the working texture itself
    // The bits the sprite holds afterwards, which need not match what it shows: doErosion and
    // doDilation display a changed picture but leave the raw bits.
    const BinaryImage* bits;
  } cases[] = {
      {"doRefresh", &DestructibleSprite::doRefresh, nullptr, &tidy},
      {"doBI", &DestructibleSprite::doBI, BinaryImage2Texture(raw), &raw},
      {"doErosion", &DestructibleSprite::doErosion, BinaryImage2Texture(erosion(raw)), &raw},
      {"doDilation", &DestructibleSprite::doDilation, BinaryImage2Texture(dilation(raw)), &raw},
      {"doVert", &DestructibleSprite::doVert, BinaryImage2TextureUsingPaths(linesSize, traced), &tidy},
      {"doVertLong", &DestructibleSprite::doVertLong, BinaryImage2Texture(tidy), &tidy},
      {"doComplete", &DestructibleSprite::doComplete, nullptr, &tidy},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh sprite for each case, so that bits or a picture left by one toggle cannot carry over
    // into the next.
    DestructibleSprite* d = startedSprite(spurTexture());
    d->*k.toggle = true;
    rt.Frame(kDt);
    EXPECT_FALSE(d->*k.toggle);
    const TexturePtr& shown = rendererOf(*d).sprite->texture();
    if (k.picture) {
      EXPECT_EQ(bytesOf(*shown), bytesOf(*k.picture));
    } else {
      // Compares pointers: an equal-looking copy would not do, since craters are written to tex.
      EXPECT_EQ(shown, d->tex);
    }
    EXPECT_EQ(d->binaryImageView(), *k.bits);
    // The start traced the tidy bits; the views that set the collider trace the same bits again.
    EXPECT_EQ(d->collider()->pathCount(), int(traced.size()));
    // This holds for the raw views too: they swap the bits but leave the count from the start as
    // it was.
    EXPECT_EQ(d->islandCount, int(traced.size()));
    // Nothing repeats on the frame after.
    const SpritePtr before = rendererOf(*d).sprite;
    rt.Frame(kDt);
    // A view that ran again would put up a new sprite, even if the picture looked the same.
    EXPECT_EQ(rendererOf(*d).sprite, before);
  }
  const auto& lines2 = rt.logs().debugLines();
  // Exactly one line across all cases: only doVertLong logs it, and the extra frame must not log
  // it again.
  EXPECT_EQ(std::count_if(lines2.begin(), lines2.end(),
                          [](const std::string& l) {
                            return l.find("doVertLong has not been made yet :3") != std::string::npos;
                          }),
            1);
}

TEST_F(DestructibleSpriteExamples, DoCompleteRebuildsThePictureWithTheTidiedBits) {
  DestructibleSprite* d = startedSprite(spurTexture());
  d->doComplete = true;
  rt.Frame(kDt);
  // The spur and the speck were tidied away: their pixels turn transparent.
  EXPECT_EQ(d->tex->GetPixel32(22, 9).a, 0);
  EXPECT_EQ(d->tex->GetPixel32(2, 17).a, 0);
  // A pixel inside the block has to stay opaque, or a picture wiped clean would pass as well.
  EXPECT_NE(d->tex->GetPixel32(10, 10).a, 0);
}

}  // namespace
}  // namespace hf::test
