// Each kind of ground drawn on the software renderer with a picture whose texels carry their own
// column and row, in the battle's view and in the overview: every pixel on screen shows the texel
// (within one) that the ground's bits and collider put there. A picture drawn off its collider
// shows ground where shells and tanks find none, and craters away from their impacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/ground_art.h"
#include "battle/my_camera.h"
#include "ground/mesh_mount.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_renderer.h"
#include "scenes/spline_grounds.h"
#include "support/spline_ground.h"
#include "terrain/destructible_sprite.h"

namespace hf::test {
namespace {

constexpr int kW = 1280, kH = 720;

// Texel (i, j) painted with its own column in red and the low bits of green, its row in the rest.
TexturePtr TexelPositions(int w, int h) {
  TexturePtr t = Texture::Create(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      t->SetPixel32(i, j,
                    Color32{static_cast<uint8_t>(i & 255), static_cast<uint8_t>((i >> 8) | ((j & 7) << 5)),
                            static_cast<uint8_t>(j >> 3), 255});
  t->Apply();
  return t;
}
int ColumnOf(Color32 c) { return c.r | ((c.g & 31) << 8); }
int RowOf(Color32 c) { return (c.g >> 5) | (c.b << 3); }

struct View {
  const char* name;
  Vec3 camera;
  float fieldOfView;
};
const View kViews[] = {{"battle view, left", {-9, 1, -10}, MyCamera::kNormalFieldOfView},
                       {"battle view, right", {9, 1, -10}, MyCamera::kNormalFieldOfView},
                       {"overview", {0, 4, -10}, MyCamera::kOverviewFieldOfView}};

class GroundDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    display = Display::Open({.offscreen = true, .width = kW, .height = kH});
    ASSERT_TRUE(display);
    Screen::SetSize(kW, kH);
    GameObject* c = rt.CreateObject("Main Camera");
    camera = c->AddComponent<Camera>();
    camera->background = Color::Black();
  }

  // Every pixel whose centre `expected` puts on an inner texel of a w x h picture, looked at in
  // each view: how far, in texels, what it shows lies from the texels under it (the worst), and
  // how many pixels were looked at.
  struct Miss {
    int worst = 0, looked = 0;
    std::string where;
  };
  template <class Expected>
  Miss Check(int w, int h, Expected expected) {
    Miss m;
    for (const View& v : kViews) {
      camera->transform()->SetPosition(v.camera);
      camera->fieldOfView = v.fieldOfView;
      rt.Frame(1.0f / 60);
      display->DrawFrame(rt);
      const std::vector<Color32> px = display->ReadPixels();
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Vec3 world = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f}, 0, kW, kH);
          int i = 0, j = 0;
          if (!expected(world.xy(), true, i, j) || i < 1 || j < 1 || i > w - 2 || j > h - 2) continue;
          // Where the texels are smaller than a pixel, any texel under the pixel may show.
          int i0 = i, i1 = i, j0 = j, j1 = j;
          for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
            int ci = 0, cj = 0;
            const Vec3 at = camera->ScreenToWorldPoint({x + corner.x, y + corner.y}, 0, kW, kH);
            if (!expected(at.xy(), false, ci, cj)) continue;
            i0 = std::min(i0, ci), i1 = std::max(i1, ci), j0 = std::min(j0, cj), j1 = std::max(j1, cj);
          }
          const Color32 c = px[static_cast<size_t>(y) * kW + x];
          auto off = [](int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; };
          const int miss = std::max(off(ColumnOf(c), i0, i1), off(RowOf(c), j0, j1));
          ++m.looked;
          if (miss > m.worst) {
            m.worst = miss;
            m.where = std::string(v.name) + " at pixel " + std::to_string(x) + "," + std::to_string(y) +
                      ": texel " + std::to_string(ColumnOf(c)) + "," + std::to_string(RowOf(c)) + " for " +
                      std::to_string(i) + "," + std::to_string(j);
          }
        }
    }
    return m;
  }

  // The texel of a destructible ground's bits under a world point.
  static bool BitUnder(const DestructibleSprite& d, Vec2 world, int& i, int& j) {
    const Vec2 local = world - d.transform()->position().xy() - d.bitsOrigin();
    i = static_cast<int>(std::floor(local.x * d.pixelsToUnits));
    j = static_cast<int>(std::floor(local.y * d.pixelsToUnits));
    return true;
  }

  Runtime rt;
  std::unique_ptr<Display> display;
  Camera* camera = nullptr;
};

TEST_F(GroundDrawing, APaintedGroundShowsEachTexelWhereItsBitsAre) {
  TexturePtr picture = TexelPositions(GroundArt::kWidth, GroundArt::kHeight);
  GameObject* o = rt.CreateObject("Ground");
  o->transform().SetPosition({0, -3, 0});
  o->AddComponent<SpriteRenderer>()->sprite =
      Sprite::Create(picture, Rect{0, 0, GroundArt::kWidth, GroundArt::kHeight}, Vec2{0.5f, 0.5f},
                     GroundArt::kPixelsPerUnit);
  auto* ground = o->AddComponent<DestructibleSprite>();
  rt.Frame(1.0f / 60);
  ground->ApplyDamage({0, 40}, 1);  // in the air: the collider is traced, the picture shown again
  const Miss m = Check(picture->width(), picture->height(),
                       [&](Vec2 p, bool, int& i, int& j) { return BitUnder(*ground, p, i, j); });
  EXPECT_GT(m.looked, 2 * kW * kH / 3);
  EXPECT_LE(m.worst, 1) << m.where;
}

TEST_F(GroundDrawing, ASplineGroundShowsEachTexelWhereItsBitsAre) {
  for (int map : hf::test::SplineGroundMaps()) {
    SCOPED_TRACE("map " + std::to_string(map));
    GameObject* o = BuildSplineGroundAsABattleDoes(rt, map, 7);
    auto* ground = o->GetComponent<DestructibleSprite>();
    ASSERT_TRUE(ground && ground->hasBinaryImage());
    const BinaryImage& bits = ground->binaryImageView();
    // The ground's own picture swapped for one of the same size that tells where each texel lands.
    TexturePtr picture = TexelPositions(bits.x, bits.y);
    o->GetComponent<SpriteShapeRenderer>()->SetPicture(picture);
    for (GameObject* child : {rt.Find("Ridge")})
      if (child) child->SetActive(false);
    const Miss m = Check(picture->width(), picture->height(),
                         [&](Vec2 p, bool, int& i, int& j) { return BitUnder(*ground, p, i, j); });
    EXPECT_GT(m.looked, 2 * kW * kH / 3);
    EXPECT_LE(m.worst, 1) << m.where;
    rt.Destroy(o);
    rt.Frame(1.0f / 60);
  }
}

TEST_F(GroundDrawing, AMeshMountainShowsEachTexelWhereItsMeshIs) {
  TexturePtr picture = TexelPositions(256, 128);
  GameObject* o = rt.CreateObject("Ridge");
  o->transform().SetPosition({-5, -4, 0});
  auto* mount = o->AddComponent<MeshMount>();
  mount->mat.texture = picture;
  const HeightCurve anim{{0.0f, 1.0f, 0, 0}, {0.4f, 6.5f, 9, 9}, {0.6f, 6.9f, -7, -7}, {1.0f, 1.0f, 0, 0}};
  mount->anim = anim;
  rt.Frame(1.0f / 60);
  const Mesh& mesh = *o->GetComponent<MeshFilter>()->mesh();
  ASSERT_EQ(mesh.triangles.size(), 300u);
  // The texel under a point, from the triangle of the mesh (the collider's too) that holds it
  // most surely; the texture's coordinates interpolated across the triangle. As a pixel's centre,
  // points within a few hundredths of a unit of the mesh's own outline are left out.
  const Vec2 at = o->transform().position().xy();
  auto expected = [&](Vec2 p, bool inner, int& i, int& j) {
    p = p - at;
    float best = -1;
    Vec2 uv;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
      const int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
      const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
      const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
      if (std::fabs(d) < 1e-9f) continue;
      const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
      const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
      const float wc = 1 - wa - wb;
      const float least = std::min({wa, wb, wc});
      if (least <= best) continue;
      best = least;
      uv = mesh.uv[ia] * wa + mesh.uv[ib] * wb + mesh.uv[ic] * wc;
    }
    if (best < (inner ? 0.0f : -0.05f)) return false;
    const float top = anim.Evaluate(std::clamp((p.x / MeshMount::pointdis - 1) / MeshMount::count, 0.0f, 1.0f));
    if (inner && (p.y < 0.01f || p.x < 0.01f || p.x > 9.99f || (p.x > 0.2f && p.y > top - 0.05f))) return false;
    i = static_cast<int>(std::floor(uv.x * static_cast<float>(picture->width())));
    j = static_cast<int>(std::floor(uv.y * static_cast<float>(picture->height())));
    return true;
  };
  const Miss m = Check(picture->width(), picture->height(), expected);
  EXPECT_GT(m.looked, 20000);
  EXPECT_LE(m.worst, 1) << m.where;
}

}  // namespace
}  // namespace hf::test
