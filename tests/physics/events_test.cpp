// Contact and trigger events: gathered during the step, delivered after it to both objects.
#include "physics_fixture.h"

namespace hf::test {
namespace {

class EventsTest : public PhysicsTest {
 protected:
  // A static trigger zone (no rigid body) the falling ball passes through on its way down.
  GameObject* Zone(Vec3 at, Vec3 scale = {1, 1, 1}) {
    GameObject* z = rt.CreateObject("Zone");
    z->transform().SetPosition(at);
    z->transform().SetLocalScale(scale);
    auto* box = z->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetTrigger(true);
    return z;
  }
};

TEST_F(EventsTest, StaticTriggerReportsOneBeginPerEntryToBothObjects) {
  Ground({Rect(-10, -2, 10, 0)});
  GameObject* zone = Zone({0, 2, 0});
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball({0, 5, 0}, 0.25f);
  auto* ballRec = ball->AddComponent<Recorder>();
  Steps(120);
  ASSERT_EQ(zoneRec->triggers.size(), 1u);
  EXPECT_EQ(zoneRec->triggers[0], ball->GetComponent<Collider>());
  ASSERT_EQ(ballRec->triggers.size(), 1u);
  EXPECT_EQ(ballRec->triggers[0], zone->GetComponent<Collider>());
  EXPECT_TRUE(zoneRec->contacts.empty()) << "a trigger makes no contact";

  // Back up and through again: a second entry.
  ball->transform().SetPosition({0, 5, 0});
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  Steps(120);
  EXPECT_EQ(zoneRec->triggers.size(), 2u);
  EXPECT_EQ(ballRec->triggers.size(), 2u);
}

TEST_F(EventsTest, ZeroScaleTriggerSeesNothing) {
  Ground({Rect(-10, -2, 10, 0)});
  GameObject* zone = Zone({0, 2, 0}, {0, 0, 1});
  auto* zoneRec = zone->AddComponent<Recorder>();
  Ball({0, 5, 0}, 0.25f);
  Steps(120);
  EXPECT_TRUE(zoneRec->triggers.empty());
  EXPECT_EQ(zone->GetComponent<Collider>()->shapeCount(), 0);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 2}, 1.0f).size() <= 1u);  // the ball, if anything

  // Grown to full size it has its shape again.
  zone->transform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(zone->GetComponent<Collider>()->shapeCount(), 1);
}

TEST_F(EventsTest, ContactBeginCarriesPointsOnBothSurfacesAndOpposedNormals) {
  auto* ground = Ground({Rect(-10, -2, 10, 0)});
  auto* groundRec = ground->gameObject()->AddComponent<Recorder>();
  GameObject* box = Box({1, 2, 0});
  auto* boxRec = box->AddComponent<Recorder>();
  Steps(100);
  ASSERT_EQ(boxRec->contacts.size(), 1u);
  ASSERT_EQ(groundRec->contacts.size(), 1u);
  const Contact& c = boxRec->contacts[0];
  EXPECT_EQ(c.collider, box->GetComponent<Collider>());
  EXPECT_EQ(c.other, ground);
  EXPECT_EQ(c.otherObject, ground->gameObject());
  ASSERT_FALSE(c.points.empty());
  for (Vec2 p : c.points) {
    EXPECT_NEAR(p.y, 0.0f, 0.05f);  // where the box's bottom meets the ground's top
    EXPECT_GE(p.x, 0.5f - 0.01f);
    EXPECT_LE(p.x, 1.5f + 0.01f);
  }
  EXPECT_NEAR(c.normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);  // from the ground towards the box
  const Contact& g = groundRec->contacts[0];
  EXPECT_EQ(g.otherObject, box);
  EXPECT_EQ(g.points, c.points);
  EXPECT_NEAR(g.normal.y, -1.0f, 1e-4f);
}

TEST_F(EventsTest, RollingAcrossManyEdgesOfOneColliderIsOneContact) {
  std::vector<Vec2> flat;
  for (int i = 0; i <= 40; ++i) flat.push_back({20.0f - i, 0});
  flat.push_back({-20, -2});
  flat.push_back({20, -2});
  auto* ground = Ground({flat});
  GameObject* ball = Ball({-15, 0.6f, 0});
  auto* rec = ball->AddComponent<Recorder>();
  ball->GetComponent<Rigidbody2D>()->SetVelocity({8, 0});
  Steps(150);
  EXPECT_GT(ball->transform().position().x, -5.0f);
  ASSERT_EQ(rec->contacts.size(), 1u);
  EXPECT_EQ(rec->contacts[0].other, ground);
}

TEST_F(EventsTest, RemovingTheOtherObjectInsideOnContactIsSafe) {
  auto* ground = Ground({Rect(-10, -2, 10, 0)});
  auto* groundRec = ground->gameObject()->AddComponent<Recorder>();
  GameObject* shell = Ball({0, 2, 0}, 0.2f);
  auto* shellRec = shell->AddComponent<Recorder>();
  // Each side removes the other at its contact, and the shell leaves a trigger behind it.
  int delivered = 0;
  groundRec->onContact = [&](const Contact& c) {
    ++delivered;
    Destroy(c.otherObject);
  };
  shellRec->onContact = [&](const Contact& c) {
    ++delivered;
    Destroy(c.otherObject);
    GameObject* blast = CreateObject("Explosion");
    blast->transform().SetPosition(Vec3(c.points[0]));
    auto* circle = blast->AddComponent<CircleCollider2D>();
    circle->SetTrigger(true);
  };
  ASSERT_TRUE(rt.RunUntil([&] { return delivered > 0; }, 200, kStep));
  // The frame that delivered the contacts has ended: both are gone, the explosion stays.
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(rt.Find("Ball"), nullptr);
  EXPECT_EQ(rt.Find("Ground"), nullptr);
  ASSERT_NE(rt.Find("Explosion"), nullptr);
  EXPECT_EQ(world().bodyCount(), 1);
  Steps(10);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f).size(), 1u);
}

TEST_F(EventsTest, RebuildingCollidersInsideOnTriggerEnterIsSafe) {
  auto* ground = Ground({Rect(-10, -2, 10, 0)});
  GameObject* zone = Zone({0, 2, 0});
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball({0, 5, 0}, 0.25f);
  // At the entry: the ground gets a pit under the ball and the zone itself changes shape.
  zoneRec->onTrigger = [&](Collider&) {
    ground->SetPathCount(2);
    ground->SetPath(0, Rect(-10, -2, -1, 0));
    ground->SetPath(1, Rect(1, -2, 10, 0));
    zone->GetComponent<BoxCollider2D>()->SetSize({8, 2});
    ground->gameObject()->AddComponent<Recorder>();
  };
  Steps(150);
  EXPECT_EQ(zoneRec->triggers.size(), 1u);
  EXPECT_LT(ball->transform().position().y, -2.0f) << "the ball fell through the new pit";
  EXPECT_EQ(ground->usablePathCount(), 2);
}

}  // namespace
}  // namespace hf::test
