/*
 * Pins how a child's world pose is composed from its parent's, and which setters and moves work in
 * world space regardless of the parent.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "support/vec_near.h"

using namespace hf;

using hf::test::ExpectNear;

TEST(Transform, WorldAndLocalThroughParents) {
  Runtime rt;
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetPosition({1, 2, 0});
  parent->transform().SetRotation(Quat::AngleAxis(90, {0, 0, 1}));
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = rt.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: local (1, 0, 0) doubles to (2, 0, 0), the quarter turn
  // about z makes it (0, 2, 0), and the parent's (1, 2, 0) brings it to (1, 4, 0).
  ExpectNear(child->transform().position(), {1, 4, 0});
  ExpectNear(child->transform().right(), {0, 1, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().position(), {0, 0, 0});
  EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
}

TEST(Transform, DetachKeepsTheWorldPoseAndTranslateIsWorldSpace) {
  Runtime rt;
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetPosition({5, 0, 0});
  parent->transform().SetRotation(Quat::Euler(0, 180, 0));
  GameObject* child = rt.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({1, 1, 0});
  Vec3 before = child->transform().position();
  child->transform().SetParent(nullptr);
  // The half turn about y maps local (1, 1, 0) to (-1, 1, 0), so the pose to keep is (4, 1, 0).
  ExpectNear(child->transform().position(), before);
  EXPECT_EQ(parent->transform().childCount(), 0);
  parent->transform().Translate({1, 0, 0});  // world x, even though the parent faces left
  ExpectNear(parent->transform().position(), {6, 0, 0});
}

TEST(Transform, RotateAboutAWorldPoint) {
  Runtime rt;
  GameObject* gun = rt.CreateObject("gun");
  gun->transform().SetPosition({2, 0, 0});
  gun->transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
  // The offset from the pivot, (1, 0, 0), turns to (0, 1, 0); the gun's own rotation must turn
  // with it.
  ExpectNear(gun->transform().position(), {1, 1, 0});
  EXPECT_NEAR(gun->transform().rotation().EulerZSigned(), 90, 1e-4);
}
