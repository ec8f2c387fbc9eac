// A battle dresses only the ground it shows: the other looks get no pictures (painted grounds) or
// no look at all (spline-shaped grounds) until they are shown, and then work as the chosen one.
#include <gtest/gtest.h>

#include "battle/game.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "scenes/scenes.h"
#include "terrain/destructible_sprite_shape.h"

namespace hf::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Battle {
  Runtime rt;
  explicit Battle(int map) {
    rt.logs().SetCapture(false);
    rt.Service<InputSystem>().SetPollSdl(false);
    AudioSystem::SetSilent(true);
    rt.Service<AudioSystem>();
    RegisterScenes(rt);
    {
      Runtime::BuildScope scope(rt);
      rt.CreateObject("DataManager")->AddComponent<DataManager>()->mapNum = map;
    }
    rt.LoadSceneNow(kBattleScene);
    rt.Frame(kDt);
  }
  GameObject* ground(int look) const { return Game::instance->grounds[static_cast<size_t>(look)].get(); }
  static bool hasBackdrop(GameObject* g) {
    for (int i = 0; i < g->transform().childCount(); ++i)
      if (g->transform().GetChild(i)->gameObject()->name == "FarHills") return true;
    return false;
  }
};

TEST(GroundDressing, OnlyTheShownGroundIsDressedAndAGroundShownLaterWorksAsTheChosenOne) {
  Battle b(0);
  ASSERT_TRUE(Game::instance);
  ASSERT_EQ(Game::instance->grounds.size(), 5u);
  GameObject* painted = b.ground(0);
  ASSERT_NE(painted->GetComponent<SpriteRenderer>()->sprite, nullptr);
  EXPECT_TRUE(painted->GetComponent<DestructibleSprite>()->hasBinaryImage());
  EXPECT_TRUE(Battle::hasBackdrop(painted));
  // Not shown: a painted ground without its picture, a spline ground without its look.
  EXPECT_EQ(b.ground(1)->GetComponent<SpriteRenderer>()->sprite, nullptr);
  EXPECT_FALSE(Battle::hasBackdrop(b.ground(1)));
  GameObject* spline = b.ground(3);
  EXPECT_EQ(spline->GetComponent<SpriteShapeController>()->profile, nullptr);
  EXPECT_EQ(spline->GetComponent<DestructibleSprite>(), nullptr);

  for (int look : {1, 3}) {
    SCOPED_TRACE(look);
    painted->SetActive(false);
    b.ground(look)->SetActive(true);
    b.rt.Frame(kDt);
    auto* ds = b.ground(look)->GetComponent<DestructibleSprite>();
    ASSERT_NE(ds, nullptr);
    EXPECT_TRUE(ds->hasBinaryImage());
    EXPECT_GT(ds->collider()->pathCount(), 0);
    EXPECT_TRUE(Battle::hasBackdrop(b.ground(look)));
    painted = b.ground(look);
  }
  EXPECT_NE(dynamic_cast<DestructibleSpriteShape*>(b.ground(3)->GetComponent<DestructibleSprite>()), nullptr);
}

}  // namespace
}  // namespace hf::test
