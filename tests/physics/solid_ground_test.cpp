// A static polygon ground is solid as its paths' nesting says: queries inside find it, bodies
// inside are pushed out, and what drives on its surface feels neither its inside nor the joins
// between its chains.
#include <algorithm>
#include <cmath>
#include <utility>

#include "physics_fixture.h"
#include "platform/physics/chain_pieces.h"
#include "platform/physics/path_geometry.h"

namespace hf::test {
namespace {

class SolidGroundTest : public PhysicsTest {
 protected:
  // A ground 20 wide and 5 deep, its top at y = 0, with a 4 x 3 hole inside.
  PolygonCollider2D* GroundWithHole() { return Ground({Rect(-10, -5, 10, 0), Reversed(Rect(-2, -4, 2, -1))}); }
};

TEST_F(SolidGroundTest, CircleQueriesFindTheSolidInsideButNotTheHole) {
  GroundWithHole();
  struct Case {
    const char* what;
    Vec2 centre;
    float radius;
    bool found;
  } cases[] = {
      {"wholly inside, deep", {6, -2.5f}, 0.2f, true},
      {"wholly inside, just under the top", {-6, -0.3f}, 0.1f, true},
      {"at the ground's centre", {-7, -2.5f}, 0.05f, true},
      {"inside the hole", {0, -2.5f}, 0.3f, false},
      {"across the surface", {6, 0.05f}, 0.2f, true},
      {"across the hole's floor", {0, -4.0f}, 0.2f, true},
      {"above the ground", {6, 1}, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(!Physics2D::OverlapCircleAll(c.centre, c.radius).empty(), c.found);
  }
}

TEST_F(SolidGroundTest, BodiesStartedInsideArePushedOutWithinAFewSteps) {
  Ground({Rect(-10, -5, 10, 0)});
  struct Case {
    const char* what;
    float x;
    Vec2 velocity;
  } cases[] = {
      {"at rest, mid-tile", 0.5f, {0, 0}},
      {"at rest, across a tile joint", 1.0f, {0, 0}},
      {"moving up at 10 units/s", -3.3f, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* box = Box({c.x, -0.3f, 0}, {0.3f, 0.3f});
    box->GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
    auto* rec = box->AddComponent<Recorder>();
    Steps(1);
    EXPECT_FALSE(rec->contacts.empty()) << "meets the ground at once";
    if (c.velocity.y > 0) {
      rt.Destroy(box);
      Steps(1);
      continue;
    }
    Steps(2);
    EXPECT_GT(box->transform().position().y, 0.15f - 0.03f) << "out on top within three steps";
    Steps(60);
    EXPECT_NEAR(box->transform().position().y, 0.15f, 0.02f) << "resting on the surface";
    rt.Destroy(box);
    Steps(1);
  }
}

TEST_F(SolidGroundTest, FastBallFiredFromInsideASlopeStrikesAtOnce) {
  const float t = std::tan(30 * kDeg2Rad);
  Ground({{{-10, -10 * t}, {10, 10 * t}, {10, -10}, {-10, -10}}});
  // 0.3 below the slope, flying out along it at shell speed.
  GameObject* shell = Ball({2, 2 * t - 0.3f, 0}, 0.1f);
  shell->GetComponent<Rigidbody2D>()->SetVelocity({-15, 4});
  auto* rec = shell->AddComponent<Recorder>();
  Steps(1);
  ASSERT_FALSE(rec->contacts.empty());
  EXPECT_EQ(rec->contacts[0].otherObject->name, "Ground");
}

TEST_F(SolidGroundTest, BoxDrivenHardIntoASlopeStaysOnTop) {
  // Flat, then a 40 degree slope climbing to the right, then flat again.
  const float t = std::tan(40 * kDeg2Rad);
  Ground({{{-10, 0}, {0, 0}, {6, 6 * t}, {10, 6 * t}, {10, -5}, {-10, -5}}});
  GameObject* box = Box({-3, 0.25f, 0}, {0.96f, 0.46f});
  box->GetComponent<BoxCollider2D>()->SetMaterial(PhysicsMaterial{0.9f, 0});
  box->GetComponent<Rigidbody2D>()->SetMass(4);
  Steps(20);
  float worst = 1;
  for (int i = 0; i < 70; ++i) {
    // Shoved sideways through its transform, as a tank drives, at three times a tank's speed.
    box->transform().Translate({6 * kStep, 0, 0});
    Steps(1);
    const Vec3 p = box->transform().position();

    const float surface = std::clamp(p.x, 0.0f, 6.0f) * t;
    worst = std::min(worst, p.y - surface);
  }
  EXPECT_GT(worst, -0.1f) << "its centre never sinks into the slope";
  const Vec3 p = box->transform().position();
  EXPECT_GT(p.x, 3) << "it climbed";
  Steps(100);
  EXPECT_GT(box->transform().position().y, std::clamp(box->transform().position().x, 0.0f, 6.0f) * t)
      << "ends on top, not inside";
}

TEST_F(SolidGroundTest, BoxSlidesAcrossChainJoinsWithoutBumps) {
  // A long flat top of many points: the surface is several chains.
  std::vector<Vec2> top;
  for (int i = 0; i <= 400; ++i) top.push_back({-20 + 0.1f * i, 0});
  top.push_back({20, -3});
  top.push_back({-20, -3});
  PolygonCollider2D* g = Ground({top});
  Steps(1);
  const auto pieces = g->staticShapes().pieces();
  ASSERT_GT(pieces.size(), 4u);
  GameObject* box = Box({-15, 0.23f, 0}, {0.96f, 0.46f});
  box->GetComponent<BoxCollider2D>()->SetMaterial(PhysicsMaterial{0, 0});
  auto* rb = box->GetComponent<Rigidbody2D>();
  Steps(10);
  rb->SetVelocity({2, 0});
  float lo = 1e9f, hi = -1e9f, slow = 1e9f, fast = 0;
  for (int i = 0; i < 500; ++i) {  // 20 units: across every join
    Steps(1);
    const float y = box->transform().position().y;
    lo = std::min(lo, y), hi = std::max(hi, y);
    slow = std::min(slow, rb->velocity().x), fast = std::max(fast, rb->velocity().x);
  }
  EXPECT_LT(hi - lo, 0.005f) << "height holds";
  EXPECT_NEAR(slow, 2, 0.02f) << "speed holds";
  EXPECT_NEAR(fast, 2, 0.02f);
  EXPECT_LT(std::fabs(rb->angularVelocity()), 0.5f);
}

TEST_F(SolidGroundTest, FillPiecesLieInsideTheSolidBelowTheSurface) {
  // A wavy hill with a tunnel under it.
  std::vector<Vec2> hill;
  for (int i = 0; i <= 200; ++i) {
    const float x = -10 + 0.1f * i;
    hill.push_back({x, 2 + std::sin(x) + 0.3f * std::sin(4.3f * x)});
  }
  hill.push_back({10, -3});
  hill.push_back({-10, -3});
  std::reverse(hill.begin(), hill.end());  // clockwise: the collider turns it
  const std::vector<Vec2> tunnel = {{-4, -1}, {3, -1.5f}, {3, -0.5f}, {-4, 0}};
  PolygonCollider2D* g = Ground({hill, tunnel});
  Steps(1);
  const auto quads = g->staticShapes().fillQuads();
  ASSERT_GT(quads.size(), 20u);
  auto solid = [&](Vec2 p) { return paths::Contains(hill, p) && !paths::Contains(tunnel, p); };
  auto nearest = [&](Vec2 p) {
    float d = 1e9f;
    for (const std::vector<Vec2>* path : {&std::as_const(hill), &tunnel})
      for (size_t i = 0; i < path->size(); ++i) {
        const Vec2 a = (*path)[i], b = (*path)[(i + 1) % path->size()];
        const Vec2 ab = b - a;
        const float u = std::clamp((p - a).Dot(ab) / ab.Dot(ab), 0.0f, 1.0f);
        d = std::min(d, (a + ab * u - p).Length());
      }
    return d;
  };
  for (const auto& q : quads)
    for (int k = 0; k < 4; ++k)
      for (float u : {0.0f, 0.25f, 0.5f, 0.75f}) {
        const Vec2 p = q[k] + (q[(k + 1) % 4] - q[k]) * u;
        EXPECT_TRUE(solid(p)) << p.x << ", " << p.y;
        EXPECT_GT(nearest(p), 0.039f) << p.x << ", " << p.y;
      }
  // Most of the inside is covered: a circle query at the hill's middle, and under the tunnel.
  EXPECT_FALSE(Physics2D::OverlapCircleAll({0.5f, 1.0f}, 0.01f).empty());
  EXPECT_FALSE(Physics2D::OverlapCircleAll({0, -2.5f}, 0.01f).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, -0.8f}, 0.01f).empty()) << "the tunnel is empty";
}

// The ground's traced outline can run out along a thin line of ground and back the same way (a
// spur the tracer walked out on and had to come back from): a line with no inside, met from
// either side, while the solid keeps its fill. On a moving body such an outline still makes its
// pieces.
TEST_F(SolidGroundTest, AnOutlineThatRunsOutAndBackIsALineMetFromEitherSide) {
  const std::vector<Vec2> spurred = {{-10, -5}, {10, -5}, {10, 0}, {0, 0}, {4, 4}, {0, 0}, {-10, 0}};
  Ground({spurred});
  GameObject* above = Ball({2.5f, 4, 0}, 0.2f);
  GameObject* below = Ball({3.0f, 1.2f, 0}, 0.2f);
  below->GetComponent<Rigidbody2D>()->SetVelocity({0, 12});
  // How far each ball's centre lies above the spur's line y = x.
  auto overLine = [](GameObject* o) {
    const Vec3 p = o->transform().position();
    return (p.y - p.x) / std::sqrt(2.0f);
  };
  Steps(10);
  EXPECT_LT(overLine(below), -0.18f) << "stopped under the line";
  Steps(120);
  EXPECT_GT(overLine(above), 0.18f) << "resting on the line, not through it";
  EXPECT_FALSE(Physics2D::OverlapCircleAll({5, -2.5f}, 0.01f).empty()) << "the ground is still solid inside";
  EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 1}, 0.01f).empty()) << "and the spur has no inside";

  GameObject* piece = rt.CreateObject("Piece");
  piece->transform().SetPosition({0, 20, 0});
  piece->AddComponent<Rigidbody2D>();
  auto* poly = piece->AddComponent<PolygonCollider2D>();
  poly->SetPathCount(1);
  poly->SetPath(
      0, std::vector<Vec2>{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0.5f}, {0.5f, 1.5f}, {0, 0.5f}, {-1, 0.5f}});
  Steps(1);
  EXPECT_GT(poly->shapeCount(), 0);
  EXPECT_EQ(poly->usablePathCount(), 1);
}

TEST_F(SolidGroundTest, AGroundHiddenWhileItsShapeChangesGetsTheShapeWhenShown) {
  // A battle keeps grounds it never shows; their shapes are made only once they are shown.
  PolygonCollider2D* g = Ground({Rect(-10, -5, 10, 0)});
  g->gameObject()->SetActive(false);
  Steps(1);
  g->SetPath(0, Rect(-10, -5, 10, 2));
  Steps(1);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 1}, 0.1f).empty()) << "hidden: reaches nothing";
  EXPECT_EQ(g->shapeCount(), 0) << "and nothing is made for it yet";
  g->gameObject()->SetActive(true);
  GameObject* box = Box({0, 2.5f, 0});
  Steps(60);
  EXPECT_NEAR(box->transform().position().y, 2.5f, 0.02f) << "rests on the shape set while hidden";
  EXPECT_FALSE(Physics2D::OverlapCircleAll({0, 1}, 0.1f).empty()) << "and is solid inside";
}

// A wide ground keeps its pieces on several Box2D bodies, one per column (short removals when a
// crater replaces a few): to the game it is still one object with one body and one collider.
TEST_F(SolidGroundTest, AWideGroundIsOneColliderFromEndToEnd) {
  PolygonCollider2D* ground = Ground({Rect(-20, -5, 20, 0)});
  GameObject* left = Box({-15, 0.5f, 0});
  GameObject* right = Box({15, 0.5f, 0});
  Steps(60);
  EXPECT_EQ(world().bodyCount(), 3);
  for (float x : {-19.5f, -15.0f, 0.0f, 15.0f, 19.5f}) {
    SCOPED_TRACE(x);
    const std::vector<Collider*> found = Physics2D::OverlapCircleAll({x, -2}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], ground);
    const RaycastHit hit = Physics2D::Raycast({x, 5}, {0, -1}, 50, 1u << 10);  // the ground's layer
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  }
  // A new material reaches the contacts resting on every part of it.
  ground->SetMaterial({0.9f, 0});
  for (GameObject* box : {left, right}) {
    const b2ContactEdge* ce = box->GetComponent<Rigidbody2D>()->body()->GetContactList();
    ASSERT_NE(ce, nullptr);
    for (; ce; ce = ce->next) EXPECT_NEAR(ce->contact->GetFriction(), std::sqrt(0.9f * 0.4f), 1e-6f);
  }
  // With a rigid body, even a static one, every piece is on the body that the rigid body moves.
  auto* rb = ground->gameObject()->AddComponent<Rigidbody2D>();
  rb->SetBodyType(BodyType::Static);
  Steps(1);
  ASSERT_GT(ground->shapeCount(), 0);
  for (b2Fixture* f : ground->fixtures()) EXPECT_EQ(f->GetBody(), rb->body());
  EXPECT_EQ(world().bodyCount(), 3);
}

}  // namespace
}  // namespace hf::test
