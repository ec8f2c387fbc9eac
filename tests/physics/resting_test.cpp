// Bodies coming to rest on polygon-path grounds, whatever the winding of the paths.
#include "physics_fixture.h"

namespace hf::test {
namespace {

class RestingTest : public PhysicsTest {};

TEST_F(RestingTest, BoxRestsOnOuterPathOfEitherWinding) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    // Each winding gets its own runtime, so no body or ground from the previous pass can hold the
    // box up.
    Runtime local;
    auto outline = Rect(-10, -2, 10, 0);
    if (clockwise) outline = Reversed(outline);
    GameObject* g = local.CreateObject("Ground");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    poly->SetPath(0, outline);
    GameObject* box = local.CreateObject("Box");
    box->transform().SetPosition({0.3f, 3, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    local.RunFrames(150, kStep);
    // The ground's top is at 0 and the box comes to rest half its height above it.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.04f);
    EXPECT_LT(Speed(box), 0.01f);
  }
}

TEST_F(RestingTest, BallRestsOnTheFloorOfAHoleWhateverTheWindings) {
  // The number is read as two bits: 1 reverses the outer path and 2 reverses the hole, so 0 to 3
  // covers each combination once.
  for (int windings = 0; windings < 4; ++windings) {
    SCOPED_TRACE(windings);
    Runtime local;
    auto outer = Rect(-6, -6, 6, 6), hole = Rect(-3, -3, 3, 3);
    if (windings & 1) outer = Reversed(outer);
    if (windings & 2) hole = Reversed(hole);
    GameObject* g = local.CreateObject("Ground");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(2);
    poly->SetPath(0, outer);
    poly->SetPath(1, hole);
    GameObject* ball = local.CreateObject("Ball");
    // Starts inside the hole, which spans -3 to 3, so the ball can only fall as expected if the
    // second path cuts space out of the first.
    ball->transform().SetPosition({0.5f, 2, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    local.RunFrames(200, kStep);
    // The hole's floor is at -3 and the ball's radius 0.5.
    EXPECT_NEAR(ball->transform().position().y, -2.5f, 0.04f);
    EXPECT_LT(Speed(ball), 0.01f);
  }
}

// The ball comes from above with the points given in either order, so the order alone must not
// decide which side is solid.
TEST_F(RestingTest, BallRestsOnTheSolidSideOfAnOpenPath) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    Runtime local;
    std::vector<Vec2> top{{-6, -3}, {-6, 0}, {6, 0}, {6, -3}};  // a plateau's sides and top
    if (reversed) top = Reversed(top);
    GameObject* g = local.CreateObject("Ground");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    // The last argument leaves the path open: nothing joins (6, -3) back to (-6, -3).
    poly->SetPath(0, top, false);
    GameObject* ball = local.CreateObject("Ball");
    ball->transform().SetPosition({1, 2, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    local.RunFrames(200, kStep);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.04f);
    EXPECT_FALSE(poly->IsPathClosed(0));
  }
}

TEST_F(RestingTest, DegeneratePathsAreKeptButLeftOutWhileValidOnesCollide) {
  const float nan = std::nanf("");
  std::vector<std::vector<Vec2>> paths{
      {{0, 5}, {1, 5}},                         // two points
      {{2, 5}, {2, 5}, {2, 5}, {2, 5}},         // one point repeated
      {{-3, 1}, {-1, 1}, {1, 1}, {3, 1}},       // all on a line
      {{0, 0}, {0.002f, 0}, {0.001f, 0.002f}},  // closer than Box2D accepts
      {{0, 0}, {nan, 1}, {1, 1}},               // not a number
      {},                                       // empty
      Rect(-10, -2, 10, 0),                     // the real ground
  };
  for (BodyType type : {BodyType::Static, BodyType::Dynamic}) {
    SCOPED_TRACE(type == BodyType::Static ? "static" : "dynamic");
    Runtime local;
    GameObject* g = local.CreateObject("Ground");
    if (type == BodyType::Dynamic) {
      // A dynamic ground held up by nothing but a floor far below; the box rides on it.
      g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
      // With gravity off nothing pulls this ground down, but the box still pushes on it. The large
      // mass keeps that push from moving it much.
      g->GetComponent<Rigidbody2D>()->SetMass(1000);
    }
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) poly->SetPath(static_cast<int>(i), paths[i]);
    GameObject* box = local.CreateObject("Box");
    // The box spans x from 3.5 to 4.5 and so comes down to the right of all the skipped paths,
    // onto the real ground.
    box->transform().SetPosition({4, 3, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    local.RunFrames(150, kStep);
    EXPECT_EQ(poly->pathCount(), 7);
    // Only the rectangle is usable, but all seven paths keep their index, so callers can go on
    // addressing them by number.
    EXPECT_EQ(poly->usablePathCount(), 1);
    // The path reads back with its four equal points, not reduced to one. The path holding a NaN
    // could not be compared like this, as NaN never equals itself.
    EXPECT_EQ(poly->GetPath(1).size(), 4u);
    EXPECT_EQ(poly->GetPath(2), paths[2]);
    // Measured from the ground's own position, because the dynamic ground may drift under the box.
    EXPECT_NEAR(box->transform().position().y - g->transform().position().y, 0.5f, 0.05f);
  }
}

TEST_F(RestingTest, ConcaveDynamicOutlineIsCutIntoConvexPiecesAndRests) {
  Ground({Rect(-10, -2, 10, 0)});
  GameObject* l = rt.CreateObject("L");
  l->transform().SetPosition({0, 2, 0});
  l->AddComponent<Rigidbody2D>();
  auto* poly = l->AddComponent<PolygonCollider2D>();
  // An L given clockwise, plus a 40-sided disc to the right, which needs several pieces of <= 8.
  std::vector<Vec2> el{{0, 0}, {0, 2}, {0.5f, 2}, {0.5f, 0.5f}, {2, 0.5f}, {2, 0}};
  std::vector<Vec2> disc;
  for (int i = 0; i < 40; ++i) {
    float a = 2 * std::numbers::pi_v<float> * i / 40;
    // The centre is (4, 1) and the radius 1, so the disc's lowest point is at y = 0, level with
    // the L's foot, and helps to keep the body upright.
    disc.push_back({4 + std::cos(a), 1 + std::sin(a)});
  }
  poly->SetPathCount(2);
  poly->SetPath(0, el);
  poly->SetPath(1, disc);
  Steps(200);
  EXPECT_EQ(poly->usablePathCount(), 2);
  // The L has a reflex corner and needs at least two pieces. The disc splits into 38 triangles and
  // a piece of eight corners holds six of them, so six pieces are a lower bound for it.
  EXPECT_GE(poly->shapeCount(), 2 + 6);
  for (b2Fixture* f : poly->fixtures()) {
    ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
    EXPECT_LE(static_cast<b2PolygonShape*>(f->GetShape())->m_count, 8);
  }
  // The mass stays 1 although the shapes' areas add up to about 4.9, so neither the area nor the
  // number of pieces feeds into it.
  EXPECT_NEAR(l->GetComponent<Rigidbody2D>()->mass(), 1.0f, 1e-6f);
  // The L stands on its foot (y = 0 of its own outline), unturned.
  EXPECT_NEAR(l->transform().position().y, 0.0f, 0.05f);
  // The wrap matters for a slight clockwise turn: an angle of 359.5 becomes -0.5 and passes.
  EXPECT_NEAR(WrapAngle180(l->transform().eulerAngles().z), 0.0f, 1.0f);
}

TEST_F(RestingTest, RebuildingTheGroundKeepsRestingBodiesRestingAndDropsThoseLeftOverAGap) {
  auto* ground = Ground({Rect(-10, -2, 10, 0)});
  auto* rec = ground->gameObject()->AddComponent<Recorder>();
  std::vector<GameObject*> boxes;
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) boxes.push_back(Box({x, 0.6f, 0}));
  Steps(100);
  std::vector<float> rest;
  // The settled heights are the reference for the later checks, which allow far less movement than
  // the resting tests do.
  for (GameObject* b : boxes) rest.push_back(b->transform().position().y);
  const size_t contactsBefore = rec->contacts.size();
  // One contact for each of the four boxes.
  EXPECT_EQ(contactsBefore, 4u);

  // The same ground traced again (more points, another start, the other winding) several times.
  std::vector<Vec2> retraced;
  for (int i = 0; i <= 20; ++i) retraced.push_back({10.0f - i, 0});
  retraced.push_back({-10, -2});
  retraced.push_back({10, -2});
  for (int k = 0; k < 5; ++k) {
    ground->SetPathCount(1);
    // Even rounds use the retraced outline and odd ones the rectangle, so each rebuild replaces
    // the points with a different set for the same solid.
    ground->SetPath(0, k % 2 ? Rect(-10, -2, 10, 0) : retraced);
    Steps(10);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_NEAR(boxes[i]->transform().position().y, rest[i], 0.005f) << i;
  }
  // No rebuild may report a new contact for a box that was already resting there.
  EXPECT_EQ(rec->contacts.size(), contactsBefore) << "a rebuilt ground is the same contact";

  // Now a pit under the first box: it must wake and fall; the others stay.
  ground->SetPathCount(2);
  // The two paths leave a gap from -7 to -5. The first box spans -6.5 to -5.5 and fits through it,
  // while the next one starts at -2.5.
  ground->SetPath(0, Rect(-10, -2, -7, 0));
  ground->SetPath(1, Rect(-5, -2, 10, 0));
  Steps(30);
  // The box may have fallen asleep by now, and a sleeping body would hang over the gap unless the
  // rebuild wakes it.
  EXPECT_LT(boxes[0]->transform().position().y, rest[0] - 0.5f);
  for (size_t i = 1; i < boxes.size(); ++i) EXPECT_NEAR(boxes[i]->transform().position().y, rest[i], 0.005f);
}

}  // namespace
}  // namespace hf::test
