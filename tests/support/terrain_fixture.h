#pragma once
// Destructible sprites in a headless runtime with real physics, in virtual time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "support/vec_near.h"
#include "terrain/destructible_sprite.h"

namespace hf::test {

inline constexpr float kDt = 1.0f / 60.0f;

// A w x h texture; `solid(c, r)` decides which pixels are opaque. Colours vary per pixel so that
// a pixel copied to the wrong place shows.
inline TexturePtr paintTexture(int w, int h, const std::function<bool(int, int)>& solid) {
  TexturePtr t = Texture::Create(w, h);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      if (solid(c, r)) {
        t->SetPixel32(c, r,
                      Color32{std::uint8_t(c * 7 % 256), std::uint8_t(r * 13 % 256), std::uint8_t((c + r) % 256),
                              std::uint8_t(128 + (c + 3 * r) % 128)});
      }
    }
  }
  t->Apply();
  return t;
}

inline TexturePtr solidTexture(int w, int h) {
  return paintTexture(w, h, [](int, int) { return true; });
}

inline std::vector<std::uint8_t> bytesOf(const Texture& t) {
  return std::vector<std::uint8_t>(t.data(), t.data() + std::size_t(t.width()) * t.height() * 4);
}

struct TerrainWorld : ::testing::Test {
  Runtime rt;

  // An object with a sprite renderer over `tex` (pivot at the centre, 100 pixels per unit) and a
  // destructible sprite (which brings its polygon collider); not started yet.
  DestructibleSprite* makeSprite(TexturePtr tex, Vec3 position = {}, std::string layer = "Ground",
                                 std::string name = "Ground") {
    GameObject* o = rt.CreateObject(name);
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(position);
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex);
    return o->AddComponent<DestructibleSprite>();
  }

  // The same, started (its first frame has run).
  DestructibleSprite* startedSprite(TexturePtr tex, Vec3 position = {}, std::string layer = "Ground") {
    DestructibleSprite* d = makeSprite(std::move(tex), position, std::move(layer));
    rt.Frame(kDt);
    return d;
  }

  std::vector<GameObject*> objectsNamed(const std::string& name) const {
    std::vector<GameObject*> out;
    for (const auto& o : rt.objects())
      if (o->name == name && !o->destroyRequested()) out.push_back(o.get());
    return out;
  }
};

inline const SpriteRenderer& rendererOf(const DestructibleSprite& d) {
  return *d.gameObject()->GetComponent<SpriteRenderer>();
}

// Collider paths of `poly` as points, for whole-path comparisons.
inline std::vector<std::vector<Vec2>> pathsOf(const PolygonCollider2D& poly) {
  std::vector<std::vector<Vec2>> out;
  for (int i = 0; i < poly.pathCount(); ++i) out.push_back(poly.GetPath(i));
  return out;
}

// Pixel points to the component's local units (pixelOffset 0.5, 100 pixels per unit).
inline std::vector<Vec2> localPath(std::initializer_list<std::pair<int, int>> pixels, float xBounds,
                                   float yBounds) {
  std::vector<Vec2> out;
  for (auto [c, r] : pixels) out.push_back({(c + 0.5f) / 100 - xBounds, (r + 0.5f) / 100 - yBounds});
  return out;
}

}  // namespace hf::test
