#include "scenes/world_edges.h"

#include <algorithm>

#include "art/edge_art.h"
#include "art/ground_art.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"

namespace hf {

namespace {

// Drawn over the ground strip's ends, under the tanks (their shadows are at 5).
constexpr int kWallOrder = 3;
// Under the strip, so a crater that reaches its bottom shows deep soil rather than sky.
constexpr int kBedrockOrder = -1;

// The colours the ground is painted in: its deep soil, the band along its top and the dark
// line over it.
struct Palette {
  Color soil, cap, edge;
};

Palette ReadPalette(int look) {
  const GroundArt::Palette g = GroundArt::Colors(look);
  Palette p{g.soilLow, g.top, g.edge};
  p.soil.a = p.cap.a = p.edge.a = 1;
  return p;
}

void Piece(Runtime& rt, Transform* parent, const char* name, SpritePtr s, int order, Vec3 at, bool mirrored) {
  GameObject* o = rt.CreateObject(name, parent);
  o->transform().SetPosition(at);
  if (mirrored) o->transform().SetRotation(Quat::AngleAxis(180, Vec3{0, 1, 0}));
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
}

}  // namespace

void WorldEdges::Build(Runtime& rt, Transform* ground, int look, float stripBottomY) {
  const Palette p = ReadPalette(look);
  // The rock mixes the soil with grey, so it reads as stone rather than more earth.
  const Color grey{0.52f, 0.50f, 0.50f, 1};
  const Color rock = Color::Lerp(p.soil, grey, 0.55f);
  SpritePtr wall = EdgeArt::Wall(rock, p.cap, p.edge);
  Piece(rt, ground, "EdgeWallRight", wall, kWallOrder, Vec3{kWallX, kBottomY, 0}, false);
  Piece(rt, ground, "EdgeWallLeft", wall, kWallOrder, Vec3{-kWallX, kBottomY, 0}, true);
  // A little over the strip's bottom edge, so no seam of sky shows between them.
  Piece(rt, ground, "Bedrock", EdgeArt::Bedrock(p.soil), kBedrockOrder, Vec3{0, stripBottomY + 0.2f, 0}, false);
}

}  // namespace hf
