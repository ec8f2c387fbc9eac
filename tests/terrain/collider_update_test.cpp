// Crater after crater, the ground's shapes kept up to date piece by piece must be exactly what a
// build from nothing gives for the same paths: the same chains (with the same ghosts) and the same
// fill, and the chains together hold exactly the edges of the traced paths.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "art/grounds.h"
#include "platform/physics/path_geometry.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_shape_renderer.h"
#include "scenes/spline_grounds.h"
#include "support/spline_ground.h"
#include "support/terrain_fixture.h"

namespace hf::test {
namespace {

using EdgeKey = std::tuple<float, float, float, float>;

EdgeKey Undirected(Vec2 a, Vec2 b) {
  if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) std::swap(a, b);
  return {a.x, a.y, b.x, b.y};
}

// Each chain's vertices and ghosts as Box2D holds them, in the collider's body units.
using XY = std::pair<float, float>;
struct ChainRecord {
  std::vector<XY> v;
  XY ghost0, ghost1;
  auto operator<=>(const ChainRecord&) const = default;
};

std::vector<ChainRecord> ChainsOnBody(const PolygonCollider2D& c) {
  std::vector<ChainRecord> out;
  for (b2Fixture* f : c.fixtures()) {
    if (f->GetType() != b2Shape::e_chain) continue;
    const auto* s = static_cast<const b2ChainShape*>(f->GetShape());
    ChainRecord r;
    for (int i = 0; i < s->m_count; ++i) r.v.emplace_back(s->m_vertices[i].x, s->m_vertices[i].y);
    r.ghost0 = {s->m_prevVertex.x, s->m_prevVertex.y};
    r.ghost1 = {s->m_nextVertex.x, s->m_nextVertex.y};
    out.push_back(std::move(r));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::vector<XY>> FillOnBody(const PolygonCollider2D& c) {
  std::vector<std::vector<XY>> out;
  for (b2Fixture* f : c.fixtures()) {
    if (f->GetType() != b2Shape::e_polygon) continue;
    const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
    std::vector<XY> q;
    for (int i = 0; i < s->m_count; ++i) q.emplace_back(s->m_vertices[i].x, s->m_vertices[i].y);
    out.push_back(std::move(q));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TexturePtr Hills(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> phase(0, 6.28);
  const double p1 = phase(rng), p2 = phase(rng);
  return paintTexture(w, h, [=](int c, int r) {
    const double t = double(c) / w * 6.283185307;
    const int top = int(h * (0.6 + 0.2 * std::sin(2 * t + p1) + 0.05 * std::sin(13 * t + p2)));
    const bool cave = std::hypot(c - w * 0.7, r - h * 0.3) < h * 0.08;
    return r <= top && !cave;
  });
}

class ColliderUpdateTest : public TerrainWorld {
 protected:
  // A collider beside the ground's, built from nothing with the same paths after every crater.
  PolygonCollider2D* FreshBeside(const DestructibleSprite& ground) {
    GameObject* fresh = rt.CreateObject("Fresh");
    fresh->layer = ground.gameObject()->layer;
    fresh->transform().SetPosition(ground.transform()->position());
    return fresh->AddComponent<PolygonCollider2D>();
  }

  // A crater mostly on the surface, sometimes deep inside or in the air, in the ground's pixels;
  // `centre` is where the middle of its pixel grid lies in the world.
  static void RandomCrater(DestructibleSprite& ground, Vec2 centre, std::mt19937& rng) {
    const BinaryImage& b = ground.binaryImageView();
    const int c = int(rng() % unsigned(b.x));
    int r = b.y - 1;
    while (r > 0 && !b.Get(c, r)) --r;
    r += int(rng() % 41) - 20;
    const int radius = 5 + int(rng() % 40);
    // The component's own mapping: its pixel grid stretched over its bounds.
    ground.ApplyDamage({centre.x + (float(c) / b.x * 2 - 1) * ground.xBounds,
                        centre.y + (float(r) / b.y * 2 - 1) * ground.yBounds},
                       radius);
  }

  // The ground's collider, updated in place, against `full` made again from nothing: the same
  // chains and fill, and the chains hold every edge of the paths once. The chains it kept.
  int ExpectSameAsABuildFromNothing(PolygonCollider2D& local, PolygonCollider2D& full, int crater) {
    full.SetPathCount(0);
    rt.Service<PhysicsWorld>().Sync();
    full.SetPathCount(local.pathCount());
    for (int p = 0; p < local.pathCount(); ++p) full.SetPath(p, local.GetPath(p));
    rt.Service<PhysicsWorld>().Sync();
    const auto chains = ChainsOnBody(local);
    EXPECT_EQ(chains, ChainsOnBody(full)) << "crater " << crater;
    EXPECT_EQ(FillOnBody(local), FillOnBody(full)) << "crater " << crater;
    std::map<EdgeKey, int> edges;
    for (int p = 0; p < local.pathCount(); ++p) {
      const auto& path = local.GetPath(p);
      if (path.size() < 3 || std::fabs(paths::SignedArea(path)) <= 1e-6f) continue;  // no shape
      for (size_t i = 0; i < path.size(); ++i) ++edges[Undirected(path[i], path[(i + 1) % path.size()])];
    }
    for (const ChainRecord& ch : chains)
      for (size_t i = 0; i + 1 < ch.v.size(); ++i)
        --edges[Undirected({ch.v[i].first, ch.v[i].second}, {ch.v[i + 1].first, ch.v[i + 1].second})];
    for (const auto& [e, n] : edges)
      EXPECT_EQ(n, 0) << "crater " << crater << ": an edge held " << -n << " times too many";
    return local.staticBuildStats().chainsKept;
  }
};

TEST_F(ColliderUpdateTest, LocalUpdatesMatchAFullRebuildOverManyCraterSequences) {
  int sequences = 0, kept = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const int w = 700 + 50 * int(seed), h = 220;
    DestructibleSprite* ground = makeSprite(Hills(w, h, seed));
    PolygonCollider2D* full = FreshBeside(*ground);
    rt.Frame(kDt);
    std::mt19937 rng(seed * 7919u);
    for (int k = 0; k < 30 && !HasFailure(); ++k) {
      RandomCrater(*ground, ground->transform()->position().xy(), rng);
      kept += ExpectSameAsABuildFromNothing(*ground->collider(), *full, k);
    }
    ++sequences;
    rt.Destroy(ground->gameObject());
    rt.Destroy(full->gameObject());
    rt.Frame(kDt);
  }
  EXPECT_EQ(sequences, 4);
  EXPECT_GT(kept, 4 * 30 * 3) << "most chains are kept from crater to crater";
}

TEST_F(ColliderUpdateTest, LocalUpdatesMatchAFullRebuildOnTheSplineGrounds) {
  for (int map = 0; map < Grounds::Count(); ++map) {
    if (!Grounds::IsSpline(map)) continue;
    SCOPED_TRACE("map " + std::to_string(map));
    GameObject* o = BuildSplineGroundAsABattleDoes(rt, map, uint64_t(map));
    auto* ground = o->GetComponent<DestructibleSprite>();
    ASSERT_NE(ground, nullptr);
    ASSERT_GT(ground->collider()->pathCount(), 0);
    PolygonCollider2D* full = FreshBeside(*ground);
    const Vec2 box = o->GetComponent<SpriteShapeRenderer>()->bounds().center.xy();  // the shape's bounds
    std::mt19937 rng(unsigned(map) * 104729u);
    int kept = 0, cut = 0;
    for (int k = 0; k < 25; ++k) {
      const long before = ground->binaryImageView().Count();
      RandomCrater(*ground, box, rng);
      cut += ground->binaryImageView().Count() < before;
      kept += ExpectSameAsABuildFromNothing(*ground->collider(), *full, k);
    }
    EXPECT_GT(cut, 15) << "most craters cut the ground";
    EXPECT_GT(kept, 25 * 3) << "most chains are kept from crater to crater";
    rt.Destroy(o);
    rt.Destroy(full->gameObject());
    rt.Frame(kDt);
  }
}

}  // namespace
}  // namespace hf::test
