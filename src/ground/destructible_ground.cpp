/*
 * Erases a round patch around a world-space hit from the textures of a spline-shaped sprite.
 * OnCreate finds the shape controller, ApplyDamage goes through the textures of its sprites,
 * PatchCentre turns the hit into pixels of each one, and ErasePoint clears the alpha there.
 */
#include "ground/destructible_ground.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sprite_shape_controller.h"

namespace hf {

namespace {

std::string AlphaText(float a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", a);
  return buf;
}

}  // namespace

void DestructibleGround::OnCreate() { ssc = gameObject()->GetComponent<SpriteShapeController>(); }

void DestructibleGround::ApplyDamage(Vec2 hit) {
  if (!ssc) {
    Debug::Log("DestructibleGround on \"" + gameObject()->name + "\": no spline-shaped sprite; nothing erased");
    return;
  }
  // Comes before the loop because PatchCentre reads the baked picture and its bounds.
  ssc->EnsureBaked();
  // A texture listed twice is worked twice; the second pass finds the patch already clear.
  for (const SpritePtr& sprite : ssc->spriteArray())
    if (sprite && sprite->texture()) ErasePoint(*sprite->texture(), hit);
}

Vec2 DestructibleGround::PatchCentre(const Texture& t, Vec2 hit) const {
  const Vec2 local = hit - transform()->position().xy();
  const float ppu = SpriteShapeController::kPixelsPerUnit;
  if (&t == ssc->picture().get()) return (local - ssc->bakedShape().min) * ppu;
  const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
  // Wraps the hit into one tile, also left of the origin: at pixel -10 with w = 256 the floor is
  // -1, giving -10 + 256 = 246.
  return Vec2{local.x * ppu - std::floor(local.x * ppu / w) * w,
              local.y * ppu - std::floor(local.y * ppu / h) * h};
}

void DestructibleGround::ErasePoint(Texture& t, Vec2 hit) {
  const int W = t.width(), H = t.height();
  Debug::Log(std::to_string(W));
  const Vec2 c = PatchCentre(t, hit);
  const int cx = static_cast<int>(std::floor(c.x)), cy = static_cast<int>(std::floor(c.y));
  for (int i = -kRadius; i <= kRadius; ++i) {
    for (int j = -kRadius; j <= kRadius; ++j) {
      const int x = cx + i, y = cy + j;
      // The patch is cut off at the texture's edges; it does not wrap round to the opposite side.
      if (x < 0 || x >= W || y < 0 || y >= H) continue;
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      // Keeps the disc, rim included: (60, 80) gives exactly 10000 and stays.
      if (fi * fi + fj * fj > static_cast<float>(kRadius * kRadius)) continue;
      Color col = t.GetPixel(x, y);
      Debug::Log(AlphaText(col.a));
      if (col.a == 0) continue;
      col.a = 0;
      t.SetPixel(x, y, col);
      Debug::Log(AlphaText(t.GetPixel(x, y).a));
    }
  }
  t.Apply();
}

}  // namespace hf
