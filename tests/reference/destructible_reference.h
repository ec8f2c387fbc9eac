#pragma once

// The destructible sprite's start-up and crater written as the steps read, on the runtime's
// texture, sprite and polygon collider: every pixel tested against the disc, a new texture built
// from float colours, the outline as an erosion and an exclusive or over the whole image, the
// reference tracer, a new sprite per change. Tests and the benchmark hold DestructibleSprite to it.
// Header-only, since it needs the runtime while the rest of the reference needs only the maths.

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "reference/terrain_reference.h"

namespace hf::ref {

// BinaryImageFromTex: bit i set exactly when the float alpha of pixel i is above zero.
inline BinaryImage BinaryImageFromTex(const Texture& t) {
  const std::vector<Color> px = t.GetPixels();
  BinaryImage b(t.width(), t.height());
  for (int i = 0; i < b.Length; ++i) b.Set(i, px[static_cast<std::size_t>(i)].a > 0.0f);
  return b;
}

// ApplyBinaryImage2Texture: a new texture, tex's colours with the clear pixels' alpha set to 0.
inline TexturePtr ApplyBinaryImage2Texture(const Texture& tex, const BinaryImage& b) {
  TexturePtr t = Texture::Create(b.x, b.y);
  t->SetWrapMode(WrapMode::Clamp);
  std::vector<Color> px = tex.GetPixels();
  for (int i = 0; i < b.Length; ++i) {
    if (!b.Get(i)) px[static_cast<std::size_t>(i)].a = 0;
  }
  t->SetPixels(px);
  t->Apply();
  return t;
}

struct DestructibleFlow {
  GameObject* obj = nullptr;
  TexturePtr tex;
  BinaryImage binaryImage;
  float xBounds = 0;
  float yBounds = 0;
  float pixelsToUnits = 100;
  float pixelOffset = 0.5f;
  int islandCount = 0;
  std::vector<std::vector<Vec2>> paths;  // what was last set on the collider

  // The first frame: a private copy of the sprite's texture, its bounds, the tidied bit image.
  void Start(GameObject& o) {
    obj = &o;
    const SpriteRenderer* sr = o.GetComponent<SpriteRenderer>();
    tex = sr->sprite->texture()->Copy();
    xBounds = sr->sprite->bounds().extents.x;
    yBounds = sr->sprite->bounds().extents.y;
    binaryImage = ref::tidyBinaryImage(ref::BinaryImageFromTex(*tex));
  }

  void ApplyDamage(Vec2 point, int radius) {
    const int W = binaryImage.x;
    const int H = binaryImage.y;
    const Vec3 P = obj->transform().position();
    const float a = obj->transform().eulerAngles().z * (std::numbers::pi_v<float> / 180.0f);
    const Vec3 S = obj->transform().localScale();
    const float dx = point.x - P.x;
    const float dy = point.y - P.y;
    const float lx = (dx * std::cos(a) + dy * std::sin(a)) / S.x;
    const float ly = (dy * std::cos(a) - dx * std::sin(a)) / S.y;
    const float cx = (xBounds + lx) / (2 * xBounds) * static_cast<float>(W);
    const float cy = (yBounds + ly) / (2 * yBounds) * static_cast<float>(H);
    if (W >= 1) ref::clearDisc(binaryImage, cx, cy, radius);
    updateCollider();
  }

  void updateCollider() {
    tex = ref::ApplyBinaryImage2Texture(*tex, binaryImage);
    BinaryImage lines = ref::subtraction(binaryImage, ref::erosion(binaryImage));
    Paths traced = ref::getPaths(lines);
    SpriteRenderer* sr = obj->GetComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, sr->sprite->rect(), Vec2{0.5f, 0.5f}, 100);
    PolygonCollider2D* poly = obj->GetComponent<PolygonCollider2D>();
    poly->SetPathCount(static_cast<int>(traced.size()));
    islandCount = static_cast<int>(traced.size());
    paths.assign(traced.size(), {});
    for (std::size_t p = 0; p < traced.size(); ++p) {
      for (Point& q : traced[p]) {
        q.x = (q.x + pixelOffset) / pixelsToUnits - xBounds;
        q.y = (q.y + pixelOffset) / pixelsToUnits - yBounds;
        paths[p].push_back(Vec2{q.x, q.y});
      }
      poly->SetPath(static_cast<int>(p), paths[p]);
    }
  }
};

}  // namespace hf::ref
