// Ray casts and circle overlaps by layer mask.
#include "physics_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace hf::test {
namespace {

class QueriesTest : public PhysicsTest {};

// The surface is y = x * tan 30, so at x = 2 it lies at about 1.155. From y = 5 the ray flies
// about 3.845, and the normal is (-sin 30, cos 30), pointing out of the ground for both windings.
TEST_F(QueriesTest, DownwardRayOnA30DegreeSlopeGivesPointNormalAndDistance) {
  const float t = std::tan(30 * kDeg2Rad);
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    // A fresh runtime for each winding. The static Physics2D calls below must reach this one and
    // not the fixture's, or the hit could not be this collider.
    Runtime local;
    std::vector<Vec2> slope{{-10, -20}, {10, -20}, {10, 10 * t}, {-10, -10 * t}};
    if (clockwise) slope = Reversed(slope);
    GameObject* g = local.CreateObject("Ground");
    g->layer = Layers::NameToLayer("Ground");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    poly->SetPath(0, slope);
    RaycastHit hit = Physics2D::Raycast({2, 5}, {0, -1}, 50, Layers::GetMask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, poly);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 2 * t, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(3.0f) / 2, 1e-4f);
    EXPECT_NEAR(hit.distance, 5 - 2 * t, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({2, 5}, {0, -1}, 50, Layers::GetMask({"Player", "Enemy"})));
    // The length of 3 ends above the surface, which is about 3.845 away.
    EXPECT_FALSE(Physics2D::Raycast({2, 5}, {0, -1}, 3, Layers::GetMask({"Ground"}))) << "too short";
  }
}

// From the top down the ray meets the trigger at 4.5, the box at 2.5 and the ground at 0. Only the
// trigger may be passed over.
TEST_F(QueriesTest, RayTakesTheNearestSolidColliderAndPassesTriggers) {
  Ground({Rect(-10, -2, 10, 0)}, {}, 10);
  GameObject* box = Box({0, 2, 0}, {1, 1}, BodyType::Static, 8);
  GameObject* zone = Box({0, 4, 0}, {2, 1}, BodyType::Static, 8);
  zone->GetComponent<Collider>()->SetTrigger(true);
  // The direction is not of unit length; the hit must still be the box's top, 2 + 0.5.
  RaycastHit hit = Physics2D::Raycast({0, 6}, {0, -2}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, box->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, 2.5f, 0.02f);
  EXPECT_FALSE(Physics2D::Raycast({0, 6}, {0, 0}, 50)) << "no direction";
  // An inactive object takes no part.
  box->SetActive(false);
  hit = Physics2D::Raycast({0, 6}, {0, -1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
}

// The same ray asked twice gets its remembered answer while nothing on its layers changed; every
// kind of change in between must be seen by the second ask.
struct RayChange {
  // Also becomes the test's name through the generator at the end of the suite, so it must be
  // unique and made of letters, digits or underscores.
  const char* change;
  // At 0 the ray meets the block, which spans -0.5 to 0.5; at 5 it passes the block and sees only
  // the ground.
  float rayX;
  float before, after;  // the height of the hit: the ground's top is 0, the block's 2.5
  // A plain function pointer, so the lambdas in the table cannot capture anything and get all they
  // need as arguments.
  void (*apply)(PhysicsTest&, PolygonCollider2D&, GameObject&);
  // GoogleTest finds this by argument lookup and prints the change's name instead of the struct's
  // bytes.
  friend void PrintTo(const RayChange& c, std::ostream* os) { *os << c.change; }
};

// The using lines make the two protected members public. The table's lambdas are not members, so
// they cast the PhysicsTest they are handed to this type to reach them; the cast holds because the
// test body passes itself.
class RepeatedRayTest : public PhysicsTest, public ::testing::WithParamInterface<RayChange> {
 public:
  using PhysicsTest::rt;
  using PhysicsTest::Steps;
};

TEST_P(RepeatedRayTest, SeesEveryChangeOnItsLayers) {
  const RayChange& c = GetParam();
  PolygonCollider2D* ground = Ground({Rect(-10, -2, 10, 0)});
  GameObject* block = Box({0, 2, 0}, {1, 1}, BodyType::Static, 10);
  auto heightHit = [&] {
    RaycastHit hit = Physics2D::Raycast({c.rayX, 10}, {0, -1}, 50, 1u << 10);
    // A miss gives a height no case expects, so it fails the comparison instead of passing for a
    // ground hit at 0.
    return hit ? hit.point.y : -100.0f;
  };
  EXPECT_NEAR(heightHit(), c.before, 0.02f);
  // This ask leaves a remembered answer in place just before the change, so a change that fails to
  // invalidate it shows up as the old height below.
  EXPECT_NEAR(heightHit(), c.before, 0.02f) << "asked again, nothing changed";
  c.apply(*this, *ground, *block);
  EXPECT_NEAR(heightHit(), c.after, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatedRayTest,
    ::testing::Values(
        RayChange{"BlockMovedByGameCode", 0, 2.5f, 4.5f,
                  [](PhysicsTest&, PolygonCollider2D&, GameObject& b) {
                    // The centre moves from 2 to 4, so the top goes from 2.5 to 4.5.
                    b.transform().SetPosition({0, 4, 0});
                  }},
        RayChange{"BlockHidden", 0, 2.5f, 0,
                  [](PhysicsTest&, PolygonCollider2D&, GameObject& b) { b.SetActive(false); }},
        RayChange{"BlockPutUnderAMovedParent", 0, 2.5f, 4.5f,
                  [](PhysicsTest& t, PolygonCollider2D&, GameObject& b) {
                    GameObject* parent = static_cast<RepeatedRayTest&>(t).rt.CreateObject("Parent");
                    parent->transform().SetPosition({0, 2, 0});
                    // Without this ask, the parent's move could be what refreshes the answer, and
                    // the change of parent would not be tested by itself.
                    Physics2D::Raycast({0, 10}, {0, -1}, 50, 1u << 10);    // the parent's move seen alone
                    // The block keeps its local (0, 2) and gains the parent's (0, 2), which puts
                    // its centre at 4 and its top at 4.5.
                    b.transform().SetParent(&parent->transform(), false);  // its place now counts from (0, 2)
                  }},
        RayChange{"BlocksParentHidden", 0, 2.5f, 0,
                  [](PhysicsTest& t, PolygonCollider2D&, GameObject& b) {
                    GameObject* parent = static_cast<RepeatedRayTest&>(t).rt.CreateObject("Parent");
                    b.transform().SetParent(&parent->transform());
                    Physics2D::Raycast({0, 10}, {0, -1}, 50, 1u << 10);  // seen once more under its parent
                    // The block's own active state is not touched; it must drop out of the ray
                    // because its parent is hidden.
                    parent->SetActive(false);
                  }},
        RayChange{"BlockMovedToAnotherLayer", 0, 2.5f, 0,
                  [](PhysicsTest&, PolygonCollider2D&, GameObject& b) { b.layer = 8; }},
        RayChange{"BlockMadeATrigger", 0, 2.5f, 0,
                  [](PhysicsTest&, PolygonCollider2D&, GameObject& b) {
                    b.GetComponent<Collider>()->SetTrigger(true);
                  }},
        RayChange{"BlockRemoved", 0, 2.5f, 0,
                  [](PhysicsTest& t, PolygonCollider2D&, GameObject& b) {
                    Destroy(&b);
                    // The destroyed block is gone once a frame has run, so one is run before the
                    // ray is asked again.
                    static_cast<RepeatedRayTest&>(t).Steps(1);
                  }},
        RayChange{"BlockResized", 0, 2.5f, 3.5f,
                  [](PhysicsTest&, PolygonCollider2D&, GameObject& b) {
                    // Still centred at 2, a height of 3 reaches up to 3.5.
                    b.GetComponent<BoxCollider2D>()->SetSize({1, 3});
                  }},
        RayChange{"BlockFallsOntoTheGround", 0, 2.5f, 1.0f,
                  [](PhysicsTest& t, PolygonCollider2D&, GameObject& b) {
                    // The block starts with its bottom at 1.5 and ends standing on the ground, its
                    // top at 1. Here the simulation makes the move, not game code.
                    b.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
                    static_cast<RepeatedRayTest&>(t).Steps(100);
                  }},
        RayChange{"GroundReshaped", 5, 0, 1.0f,
                  [](PhysicsTest&, PolygonCollider2D& g, GameObject&) { g.SetPath(0, Rect(-10, -2, 10, 1)); }}),
    [](const ::testing::TestParamInfo<RayChange>& info) { return std::string(info.param.change); });

// Four colliders lie within 3 of the centre: the ground, both boxes and the trigger. The box at x
// = 30 is out of reach.
TEST_F(QueriesTest, CircleOverlapReturnsEachMaskedColliderOnceTriggersIncluded) {
  auto* ground = Ground({Rect(-10, -2, 10, 0)}, {}, 10);
  GameObject* player = Box({-1, 0.5f, 0}, {1, 1}, BodyType::Static, 8);
  GameObject* enemy = Box({1, 0.5f, 0}, {1, 1}, BodyType::Static, 9);
  GameObject* blast = Box({0, 1, 0}, {0.5f, 0.5f}, BodyType::Static, 9);
  blast->GetComponent<Collider>()->SetTrigger(true);
  Box({30, 0, 0}, {1, 1}, BodyType::Static, 9);  // far away

  auto all = Physics2D::OverlapCircleAll({0, 0.5f}, 3);
  EXPECT_EQ(all.size(), 4u);
  // The cast gives the list one element type, since the ground is held as a polygon collider
  // pointer and the others as base pointers.
  for (Collider* c : {static_cast<Collider*>(ground), player->GetComponent<Collider>(),
                      enemy->GetComponent<Collider>(), blast->GetComponent<Collider>()})
    EXPECT_EQ(std::count(all.begin(), all.end(), c), 1);

  // Layer 9 holds the enemy, the trigger and the far box; only the first two are near enough.
  auto enemies = Physics2D::OverlapCircleAll({0, 0.5f}, 3, Layers::GetMask({"Enemy"}));
  ASSERT_EQ(enemies.size(), 2u);
  for (Collider* c : enemies) EXPECT_EQ(c->gameObject()->layer, 9);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0.5f}, 3, Layers::GetMask({"UI"})).empty());
  // A negative radius finds nothing, even though the centre is surrounded by colliders.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0.5f}, -1).empty());
}

// Only the pair of layer 8 with itself is switched off, so two shells of that layer behave
// differently over the two blocks.
TEST_F(QueriesTest, CollisionMatrixByLayerNameAndLayersChangedAfterCreation) {
  Physics2D::SetLayerCollision("Player", "Player", false);
  EXPECT_FALSE(Physics2D::GetLayerCollision(8, 8));
  EXPECT_TRUE(Physics2D::GetLayerCollision(8, 9));
  Physics2D::SetLayerCollision("NoSuchLayer", "Player", false);  // reported, nothing changes
  EXPECT_TRUE(Physics2D::GetLayerCollision(8, 10));

  Box({-2, 0, 0}, {2, 1}, BodyType::Static, 8);
  Box({2, 0, 0}, {2, 1}, BodyType::Static, 9);
  // Shells get their layer right after they are made, as the firing tank does it.
  GameObject* a = Ball({-2, 3, 0}, 0.25f);
  // The collider already exists when the layer changes, so the collision filter has to follow the
  // new value and not the one at creation.
  a->layer = 8;
  GameObject* b = Ball({2, 3, 0}, 0.25f);
  b->layer = 8;
  Steps(100);
  EXPECT_LT(a->transform().position().y, -3.0f) << "player shell through the player block";
  // The block's top is at 0.5 and the shell's radius is 0.25. There is no ground in this scene, so
  // the other shell just keeps falling.
  EXPECT_NEAR(b->transform().position().y, 0.75f, 0.03f) << "player shell rests on the enemy block";
}

}  // namespace
}  // namespace hf::test
