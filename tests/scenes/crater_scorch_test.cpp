// A blast darkens the rim of the crater it cut, and changes no pixel's solidity.
#include <gtest/gtest.h>

#include "frontend/scene_names.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "scenes/battle_templates.h"
#include "scenes/scenes.h"
#include "terrain/destructible_sprite.h"

namespace hf {
namespace {

// The crater is cut directly with ApplyDamage before the explosion exists, and the ground is
// compared before and after the explosion's frame, so any difference comes from the explosion
// alone.
TEST(CraterScorch, BlastDarkensTheCratersRimAndLeavesItsShapeAlone) {
  Runtime rt;
  rt.Service<InputSystem>().SetPollSdl(false);
  Screen::SetSize(1280, 720);
  RegisterScenes(rt);
  rt.LoadSceneNow(kBattleScene);
  rt.RunFrames(2);
  ASSERT_FALSE(rt.FindWithTag("Ground").empty());
  auto* ds = rt.FindWithTag("Ground").front()->GetComponent<DestructibleSprite>();
  ASSERT_NE(ds, nullptr);
  // The ray falls from y = 10 and sees only the Ground layer, so nothing else can be mistaken for
  // the surface.
  RaycastHit hit = Physics2D::Raycast(Vec2{2, 10}, Vec2{0, -1}, 30, Layers::GetMask({"Ground"}));
  ASSERT_TRUE(hit);
  const Vec2 at = hit.point;
  ds->ApplyDamage(at, 45);
  // Held by value: a reference to the live image would later be compared with itself.
  const BinaryImage bitsBefore = ds->binaryImageView();
  const std::vector<Color32> before = ds->tex->GetPixels32();

  BattleTemplates t = BattleTemplates::Make();
  {
    Runtime::BuildScope scope(rt);
    rt.Instantiate(t.explosion, Vec3{at.x, at.y, 0});
  }
  rt.Frame(1.0f / 60);
  const std::vector<Color32> after = ds->tex->GetPixels32();
  EXPECT_EQ(ds->binaryImageView(), bitsBefore);

  // Straight below the crater's centre, just under its floor: darker. Far away: untouched.
  const float ppu = 100;
  // From world units to a pixel column: adding xBounds measures from the picture's left edge, so
  // 0.5 units from that edge is column 50. Rows work the same way from the bottom.
  const int cx = static_cast<int>((at.x - ds->transform()->position().x + ds->xBounds) * ppu);
  const int cy = static_cast<int>((at.y - ds->transform()->position().y + ds->yBounds) * ppu);
  const int w = ds->tex->width();
  int floorY = cy;
  while (floorY > 0 && !bitsBefore.Get(cx, floorY)) --floorY;  // the first solid pixel under the centre
  const Color32 b = before[static_cast<size_t>(floorY * w + cx)], a = after[static_cast<size_t>(floorY * w + cx)];
  // The channel sum must lose more than a quarter: a sum of 400 has to fall below 300.
  EXPECT_LT(a.r + a.g + a.b, (b.r + b.g + b.b) * 3 / 4) << "the rim is scorched";
  EXPECT_EQ(a.a, b.a);
  // 200 rows is 2 units further down, so the ground must reach at least that deep below the
  // crater's floor for the index to be valid.
  const size_t far = static_cast<size_t>((floorY - 200) * w + cx);
  EXPECT_EQ(after[far].r, before[far].r);
  EXPECT_EQ(after[far].g, before[far].g);
}

}  // namespace
}  // namespace hf
