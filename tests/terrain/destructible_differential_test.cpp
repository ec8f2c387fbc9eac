// The component's crater against the reference flow, crater after crater: the same bits, the same
// picture bytes and the same collider paths, on hilly grounds turned, scaled and moved.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "reference/destructible_reference.h"
#include "support/terrain_fixture.h"
#include "terrain/destructible_textures.h"

namespace hf::test {
namespace {

// Hills with an overhang, a hole, a one-pixel spur and a speck (the last two go at start-up).
TexturePtr hillyTexture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> phase(0, 6.28);
  const double p1 = phase(rng), p2 = phase(rng);
  return paintTexture(w, h, [=](int c, int r) {
    const double t = double(c) / w * 6.283185307;
    // The two waves move the surface between 0.29 h and 0.81 h: for h = 100, top lies between rows
    // 29 and 81.
    const int top = int(h * (0.55 + 0.2 * std::sin(2 * t + p1) + 0.06 * std::sin(11 * t + p2)));
    const bool hole = std::hypot(c - w * 0.3, r - h * 0.25) < h * 0.1;
    // Five rows thick (top + 9 to top + 13), with eight clear rows between it and the hill below.
    const bool overhang = c > w * 0.6 && c < w * 0.8 && r > top + 8 && r < top + 14;
    const bool spur = r == h - 3 && c > w / 2 && c < w / 2 + 20;
    const bool speck = c == 3 && r == h - 2;
    return (r <= top && !hole) || overhang || spur || speck;
  });
}

struct Pose {
  const char* name;
  Vec3 position;
  float turn;
  Vec3 scale;
};

// GoogleTest finds this through Pose's namespace and prints the pose's name instead of the
// struct's bytes.
void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }

class DestructibleDifferential : public TerrainWorld, public ::testing::WithParamInterface<Pose> {};

TEST_P(DestructibleDifferential, CratersGiveTheSameBitsPictureAndColliderAsTheReferenceFlow) {
  const Pose pose = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // Sizes differ by seed: 217 x 101, 254 x 112 and 291 x 123 pixels.
    const int w = 180 + int(seed) * 37, h = 90 + int(seed) * 11;
    TexturePtr scene = hillyTexture(w, h, seed);
    DestructibleSprite* fast = makeSprite(scene, pose.position);
    GameObject* reference = rt.CreateObject("Reference");
    reference->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(scene);
    reference->AddComponent<PolygonCollider2D>();
    // Both objects get the whole pose before the frame below, so the component starts with its
    // final turn and scale.
    for (GameObject* o : {fast->gameObject(), reference}) {
      o->transform().SetPosition(pose.position);
      o->transform().SetRotation(Quat::Euler(0, 0, pose.turn));
      o->transform().SetLocalScale(pose.scale);
    }
    // The frame starts the component; the reference flow is a plain object, so it is started by
    // hand on its own game object. The bits must agree here already, or a later mismatch could not
    // be blamed on a crater.
    rt.Frame(kDt);
    ref::DestructibleFlow flow;
    flow.Start(*reference);
    ASSERT_EQ(fast->binaryImageView(), flow.binaryImage);

    std::mt19937 rng(seed * 77);
    // w / 200 is half the unscaled width in world units at 100 pixels per unit, so hits reach 30%
    // past the unscaled edge: for w = 217 the half width is 1.085 and hits go out to about 1.41.
    std::uniform_real_distribution<float> spread(-1.3f, 1.3f);
    std::uniform_int_distribution<int> radius(0, 28);
    for (int k = 0; k < 60; ++k) {
      SCOPED_TRACE(k);
      // Points around the sprite in world units, some well outside it.
      const Vec2 hit{pose.position.x + spread(rng) * w / 200.0f, pose.position.y + spread(rng) * h / 200.0f};
      // Craters 9, 19 and so on to 59 have radius 0, so the empty crater is tried six times
      // whatever the random radii are.
      const int r = k % 10 == 9 ? 0 : radius(rng);
      fast->ApplyDamage(hit, r);
      flow.ApplyDamage(hit, r);
      // Every crater builds on the state the last one left, so the first difference ends the test;
      // the two traces name its seed and crater.
      ASSERT_EQ(fast->binaryImageView(), flow.binaryImage);
      ASSERT_EQ(bytesOf(*fast->tex), bytesOf(*flow.tex));
      ASSERT_EQ(fast->islandCount, flow.islandCount);
      // The vectors compare in order, so the order of the paths and the point each one starts from
      // must agree as well as the outline.
      ASSERT_EQ(pathsOf(*fast->collider()), flow.paths);
      ASSERT_EQ(rendererOf(*fast).sprite->texture(), fast->tex);
      ASSERT_EQ(rendererOf(*fast).sprite->rect(), reference->GetComponent<SpriteRenderer>()->sprite->rect());
    }
    rt.Destroy(fast->gameObject());
    rt.Destroy(reference);
    rt.Frame(kDt);
  }
}

// The scales are uneven, so mixing up x and y would show, and the last pose joins a turn past the
// half circle with such a scale.
INSTANTIATE_TEST_SUITE_P(Poses, DestructibleDifferential,
                         ::testing::Values(Pose{"level", {0, 0, 0}, 0, {1, 1, 1}},
                                           Pose{"moved", {2.5f, -1.25f, 0}, 0, {1, 1, 1}},
                                           Pose{"turned", {0.3f, 0.7f, 0}, 33, {1, 1, 1}},
                                           Pose{"scaled", {-1, 0.5f, 0}, 0, {1.5f, 0.75f, 1}},
                                           Pose{"turned and scaled", {1, 1, 0}, 250, {2, 1.25f, 1}}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "turned and scaled" becomes "turned_and_scaled".
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(TerrainWorld, FirstCraterClearsThePixelsThatStartUpTidyingRemoved) {
  // The spur and the speck are opaque in the picture but gone from the tidied bits; a crater
  // anywhere must make them transparent, as the reference flow (a whole-picture rebuild) does.
  TexturePtr scene = hillyTexture(200, 100, 9);
  DestructibleSprite* d = startedSprite(scene);
  ASSERT_NE(d->tex->GetPixel32(3, 98).a, 0);
  // The sprite spans 2 x 1 units around the origin, so this hit is near pixel (10, 5) with radius
  // 2, far from the speck at (3, 98) and the spur's pixel (110, 97). Neither can be cleared by the
  // disc itself.
  d->ApplyDamage({-0.9f, -0.45f}, 2);
  EXPECT_EQ(d->tex->GetPixel32(3, 98).a, 0);
  EXPECT_EQ(d->tex->GetPixel32(110, 97).a, 0);
  EXPECT_EQ(bytesOf(*d->tex), bytesOf(*ref::ApplyBinaryImage2Texture(*scene, d->binaryImageView())));
  // Later craters upload their own rectangle only.
  d->ApplyDamage({0, 0}, 5);
  // A texture with nothing pending may give no rectangle at all; value_or turns that into an empty
  // one.
  const PixelRect up = d->tex->pendingRect().value_or(PixelRect{});
  EXPECT_TRUE(up.empty()) << "applied before ApplyDamage returns";
}

TEST_F(TerrainWorld, TextureWrappersMatchTheirReferenceForms) {
  TexturePtr scene = hillyTexture(150, 70, 4);
  // hillyTexture paints nothing here: for h = 70 the hill stops at row 56, and the overhang, spur
  // and speck lie elsewhere. The bit checked below therefore comes from this alpha alone.
  scene->SetPixel32(5, 69, Color32{10, 20, 30, 1});  // the faintest alpha is solid
  const BinaryImage b = BinaryImageFromTex(*scene);
  EXPECT_EQ(b, ref::BinaryImageFromTex(*scene));
  EXPECT_TRUE(b.Get(5, 69));
  BinaryImage holed = b;
  // The hole is made by the reference in one set of bits given to both sides, so only the making
  // of the picture is compared.
  ref::clearDisc(holed, 60, 30, 12);
  const auto before = bytesOf(*scene);
  TexturePtr applied = ApplyBinaryImage2Texture(*scene, holed);
  EXPECT_EQ(bytesOf(*applied), bytesOf(*ref::ApplyBinaryImage2Texture(*scene, holed)));
  EXPECT_EQ(bytesOf(*scene), before) << "the source texture is not changed";
  EXPECT_EQ(applied->wrapMode(), WrapMode::Clamp);
  const TexturePtr bw = BinaryImage2Texture(holed);
  // Bits run row by row, 150 to a row: index 154 is column 4 of row 1. As 7 and 150 share no
  // factor, the samples drift across the columns instead of repeating a few.
  for (int i = 0; i < holed.Length; i += 7) {
    const Color32 want = holed.Get(i) ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
    ASSERT_EQ(bw->GetPixel32(i % 150, i / 150), want) << i;
  }
}

TEST_F(TerrainWorld, PathViewDrawsOnlyTheFirstFivePathsInThePalette) {
  BinaryImage size(20, 4);
  Paths paths;
  // Path p has the points (3p, 1) and (3p + 1, 2), so no two paths share a pixel; the sixth, at
  // (15, 1) and (16, 2), still fits in the 20 columns and can only be absent because of the limit.
  for (int p = 0; p < 6; ++p) paths.push_back(Path{{float(3 * p), 1}, {float(3 * p + 1), 2}});
  const TexturePtr t = BinaryImage2TextureUsingPaths(size, paths);
  const Color32 palette[] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 235, 4, 255}};
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(t->GetPixel32(3 * p, 1), palette[p]) << p;
    EXPECT_EQ(t->GetPixel32(3 * p + 1, 2), palette[p]) << p;
  }
  EXPECT_EQ(t->GetPixel32(15, 1), (Color32{0, 0, 0, 0})) << "the sixth path is not drawn";
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

}  // namespace
}  // namespace hf::test
