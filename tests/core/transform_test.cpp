#include <gtest/gtest.h>

#include "platform/core/runtime.h"

using namespace hf;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldAndLocalThroughParents) {
  Runtime rt;
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetPosition({1, 2, 0});
  parent->transform().SetRotation(Quat::AngleAxis(90, {0, 0, 1}));
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = rt.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  ExpectVec(child->transform().position(), {1, 4, 0});
  ExpectVec(child->transform().right(), {0, 1, 0});
  ExpectVec(child->transform().lossyScale(), {2, 2, 1});
  child->transform().SetPosition({0, 0, 0});
  ExpectVec(child->transform().position(), {0, 0, 0});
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
  ExpectVec(child->transform().position(), before);
  EXPECT_EQ(parent->transform().childCount(), 0);
  parent->transform().Translate({1, 0, 0});  // world x, even though the parent faces left
  ExpectVec(parent->transform().position(), {6, 0, 0});
}

TEST(Transform, RotateAboutAWorldPoint) {
  Runtime rt;
  GameObject* gun = rt.CreateObject("gun");
  gun->transform().SetPosition({2, 0, 0});
  gun->transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
  ExpectVec(gun->transform().position(), {1, 1, 0});
  EXPECT_NEAR(gun->transform().rotation().EulerZSigned(), 90, 1e-4);
}
