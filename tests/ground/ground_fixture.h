#pragma once
// A headless runtime with a spline-shaped ground object.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_shape_controller.h"

namespace hf::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The battle grounds' kind of template: bottom-left, top-left (x < -20), top-right (x > 19),
// bottom-right. Point 3 carries broken tangents so that a test can see them kept.
inline const std::vector<Vec3>& TemplatePoints() {
  static const std::vector<Vec3> p{{-22, -8}, {-22, 0}, {22, 0}, {22, -8}};
  return p;
}

struct GroundWorld : ::testing::Test {
  Runtime rt;

  GameObject* makeShape(std::vector<Vec3> points = TemplatePoints(), Vec3 at = {}) {
    GameObject* o = rt.CreateObject("Ground");
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<SpriteShapeController>();
    c->profile = std::make_shared<SpriteShapeProfile>();
    for (Vec3 p : points) EXPECT_TRUE(c->spline().InsertPointAt(c->spline().GetPointCount(), p));
    c->spline().SetTangentMode(3, ShapeTangentMode::Broken);
    c->spline().SetLeftTangent(3, {0, 1, 0});
    c->spline().SetRightTangent(3, {-1, 0, 0});
    return o;
  }
  static Spline& splineOf(GameObject* o) { return o->GetComponent<SpriteShapeController>()->spline(); }
};

}  // namespace hf::test
