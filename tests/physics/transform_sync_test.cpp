// Transforms and bodies: Euler z drives the body, mirrored objects have mirrored shapes, moves
// and turns asked of a body take effect at the next step.
#include "physics_fixture.h"

namespace hf::test {
namespace {

class TransformSyncTest : public PhysicsTest {
 protected:
  // The on-screen lean of an object: the turn of its up axis from world up, counter-clockwise.
  static float Lean(const Transform& t) {
    // A turn of θ carries up from (0, 1) to (-sin θ, cos θ), hence the negated x. Reading the axis
    // and not Euler z shows the lean as seen: with Euler y at 180, a z of 10 gives -10 here.
    Vec3 up = t.up();
    return std::atan2(-up.x, up.y) * kRad2Deg;
  }
};

TEST_F(TransformSyncTest, OffCentreColliderOfAnObjectTurnedAboutTheVerticalIsMirrored) {
  struct Case {
    // The arm's box sits 2 to the right of its origin, so a half turn about the vertical must
    // carry it to x = -2. With turnLater the turn comes after a frame has already run with the
    // unturned arm, so the existing shape has to follow the change.
    float yTurn;
    bool turnLater;
    float blockedX, freeX;
  };
  for (Case c : {Case{0, false, 2, -2}, Case{180, false, -2, 2}, Case{180, true, -2, 2}}) {
    // Gives the three cases distinct traces: 0, 180 and 1180.
    SCOPED_TRACE(c.yTurn + 1000 * c.turnLater);
    // A runtime per case keeps one case's arm and balls out of the next; it is advanced by its own
    // RunFrames, not by the fixture's Steps.
    Runtime local;
    GameObject* floor = local.CreateObject("Floor");
    floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    floor->transform().SetPosition({0, -5, 0});
    GameObject* arm = local.CreateObject("Arm");
    auto* box = arm->AddComponent<BoxCollider2D>();
    box->SetOffset({2, 0});
    if (!c.turnLater) arm->transform().SetEulerAngles({0, c.yTurn, 0});
    local.RunFrames(1, kStep);
    if (c.turnLater) arm->transform().SetEulerAngles({0, c.yTurn, 0});
    std::vector<GameObject*> balls;
    for (float x : {c.blockedX, c.freeX}) {
      GameObject* b = local.CreateObject("Ball");
      b->transform().SetPosition({x, 3, 0});
      b->AddComponent<Rigidbody2D>();
      b->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      balls.push_back(b);
    }
    local.RunFrames(150, kStep);
    // The arm's top is at 0.5 and the floor's at -4.5; adding the ball's radius of 0.25 gives 0.75
    // and -4.25.
    EXPECT_NEAR(balls[0]->transform().position().y, 0.75f, 0.03f) << "lands on the arm";
    EXPECT_NEAR(balls[1]->transform().position().y, -4.25f, 0.03f) << "falls past to the floor";
  }
}

TEST_F(TransformSyncTest, PullingKeepsEulerXAndYAndMirroredBodyAngleIsNegatedEulerZ) {
  Ground({Rect(-10, -2, 10, 0)});
  GameObject* tank = Box({0, 3, 0}, {2, 1});
  tank->transform().SetEulerAngles({0, 180, 10});
  Steps(1);
  auto* rb = tank->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->rotation(), -10.0f, 1e-3f);
  EXPECT_NEAR(Lean(tank->transform()), -10.0f, 1e-3f);
  Steps(150);
  Vec3 e = tank->transform().eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.y, 180.0f, 1e-3f);
  // Wrapped because a lean just below zero may read as nearly 360.
  EXPECT_NEAR(WrapAngle180(e.z), 0.0f, 0.5f) << "settled flat on the ground";
  EXPECT_NEAR(tank->transform().position().y, 0.5f, 0.04f);
}

TEST_F(TransformSyncTest, MovingATransformTeleportsItsBodyAtTheNextStepKeepingVelocity) {
  GameObject* ball = Ball({0, 0, 0.5f});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  Steps(1);
  ball->transform().SetPosition({5, 5, 0.5f});
  // One step at speed 1 has moved the body 0.02; the new transform position has not reached it
  // yet.
  EXPECT_NEAR(rb->body()->GetPosition().x, 0.02f, 1e-5f) << "not before the step";
  Steps(1);
  // The step first takes over x = 5, then moves on by the kept velocity: 5 + 0.02. Gravity is off,
  // so y stays at 5.
  EXPECT_NEAR(ball->transform().position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-4f);
  // The body is two-dimensional, so depth lives only in the transform and must survive the
  // write-back.
  EXPECT_FLOAT_EQ(ball->transform().position().z, 0.5f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  rb->MoveRotation(30.0f);
  EXPECT_NEAR(rb->rotation(), 0.0f, 1e-5f) << "not before the step";
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(WrapAngle180(ball->transform().eulerAngles().z), 30.0f, 1e-3f);
}

// The tank's ground alignment: every step it turns a tenth of the way (quaternion nlerp) to the
// orientation looking along the slope with its up on the ground's normal, through MoveRotation.
TEST_F(TransformSyncTest, GroundAlignmentOnATenDegreeSlopeLeansWithTheSlopeForBothFacings) {
  for (float facing : {0.0f, 180.0f}) {
    SCOPED_TRACE(facing);
    Runtime local;
    const float t = std::tan(10 * kDeg2Rad);
    GameObject* g = local.CreateObject("Ground");
    // Has to be the layer named "Ground", or the mask in align would miss this collider.
    g->layer = 10;
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    poly->SetPath(0, std::vector<Vec2>{{-20, -20 * t}, {20, 20 * t}, {20, -30}, {-20, -30}});
    GameObject* tank = local.CreateObject("Tank");
    tank->transform().SetPosition({0, 3, 0});
    tank->transform().SetEulerAngles({0, facing, 0});
    auto* rb = tank->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);  // held in the air: only the alignment turns it
    tank->AddComponent<BoxCollider2D>()->SetSize({1.5f, 0.6f});

    auto align = [&] {
      Transform& tr = tank->transform();
      RaycastHit hit = Physics2D::Raycast(tr.position().xy(), {0, -1}, 50, Layers::GetMask({"Ground"}));
      ASSERT_TRUE(hit);
      Vec3 n(hit.normal, 0);
      Vec3 r = tr.right();
      // Removes from r its part along n, leaving the tank's right axis laid along the slope. For a
      // facing of 180 it points the other way, while n stays the up axis.
      Vec3 f = Vec3::Cross(n, Vec3::Cross(r, n));
      // LookRotation puts the forward axis on f, which came from the right axis, so the target is
      // also a quarter turn away about the vertical. The blend therefore mixes yaw with lean, and
      // its Euler z is not simply a tenth of the slope.
      Quat q = Quat::Lerp(tr.rotation(), Quat::LookRotation(f, n), 0.1f);
      rb->MoveRotation(q);
    };
    align();
    local.RunFrames(1, kStep);
    // The first blend, from level, gives 0.671 degrees and not 1.
    EXPECT_NEAR(Lean(tank->transform()), 0.671f, 0.001f);
    EXPECT_NEAR(rb->rotation(), 0.671f, 0.001f);
    // MoveRotation acts at the next step, so each align needs its own frame before the next reads
    // the rotation.
    for (int i = 0; i < 300; ++i) {
      align();
      local.RunFrames(1, kStep);
    }
    // The body takes up only the lean, so the quarter turn to the target never closes. The lean
    // settles where a further blend gives back the same angle, 8.664, short of the slope's 10.
    EXPECT_NEAR(Lean(tank->transform()), 8.664f, 0.001f);
    EXPECT_NEAR(rb->rotation(), 8.664f, 0.001f);
    Vec3 e = tank->transform().eulerAngles();
    EXPECT_NEAR(e.y, facing, 1e-3f) << "the facing is kept";
    EXPECT_NEAR(WrapAngle180(e.z), facing == 0 ? 8.664f : -8.664f, 0.001f);
  }
}

TEST_F(TransformSyncTest, ColliderAddedBeforeTheRigidBodyMovesWithIt) {
  GameObject* o = rt.CreateObject("Late");
  o->transform().SetPosition({0, 5, 0});
  o->AddComponent<BoxCollider2D>();
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 1);
  auto* rb = o->AddComponent<Rigidbody2D>();
  Steps(10);
  // Still one: the collider has moved onto the rigid body's own body, and the one it had alone is
  // gone.
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_LT(o->transform().position().y, 5.0f);
  EXPECT_EQ(o->GetComponent<Collider>()->attachedRigidbody(), rb);
  // Exact on the component; Box2D's own figure below is allowed rounding.
  EXPECT_NEAR(rb->mass(), 1.0f, 0);
  EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace hf::test
