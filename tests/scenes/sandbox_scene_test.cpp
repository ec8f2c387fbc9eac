// The terrain sandbox end to end: clicks launch projectiles that crater the ground, a cut stem
// breaks the ground into solid pieces that stay on the bedrock, and the keys switch the views.
#include <gtest/gtest.h>

#include "frontend/scene_names.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "scenes/sandbox_scene.h"
#include "support/terrain_fixture.h"

namespace hf::test {
namespace {

struct Sandbox : TerrainWorld {
  Sandbox() {
    rt.Service<InputSystem>().SetPollSdl(false);
    rt.RegisterScene(kSandboxScene, "sandbox", BuildSandboxScene);
    rt.LoadSceneNow(kSandboxScene);
    rt.Frame(kDt);
  }
  std::vector<DestructibleSprite*> sprites() const {
    std::vector<DestructibleSprite*> out;
    for (const auto& o : rt.objects())
      if (!o->destroyRequested())
        for (auto* d : o->GetComponents<DestructibleSprite>()) out.push_back(d);
    return out;
  }
  long solidPixels() const {
    long n = 0;
    for (auto* d : sprites()) n += d->hasBinaryImage() ? d->binaryImageView().Count() : 0;
    return n;
  }
};

TEST_F(Sandbox, ClicksLaunchProjectilesThatCraterTheGround) {
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 50);
  GameObject* ground = rt.Find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layer, Layers::NameToLayer("Ground"));
  EXPECT_EQ(ground->tag, "Ground");
  EXPECT_TRUE(ground->GetComponent<DestructibleSprite>()->doSplit);
  EXPECT_GT(ground->GetComponent<PolygonCollider2D>()->pathCount(), 0) << "solid before the first hit";
  const long before = solidPixels();
  int craters = 0;
  for (int shot = 0; shot < 12; ++shot) {
    InputInjector::PointerDown(0, {500.0f + 60 * shot, 300});
    rt.Frame(kDt);
    InputInjector::PointerUp(0);
    const long was = solidPixels();
    rt.RunFrames(150);
    craters += solidPixels() < was;
  }
  EXPECT_GE(craters, 8) << "most shots land on the ground";
  EXPECT_LT(solidPixels(), before);
  EXPECT_EQ(objectsNamed("Projectile").size(), 0u) << "every projectile went off or was stopped";
}

TEST_F(Sandbox, CuttingTheStemMakesSolidPiecesThatStayOnTheBedrock) {
  DestructibleSprite* ground = rt.Find("Ground")->GetComponent<DestructibleSprite>();
  // The stem stands at pixel columns 787 to 812 between the hill and the cap; beside it, at
  // column 780, the hill top is the last solid row below the gap under the cap.
  const BinaryImage& b = ground->binaryImageView();
  int hillTop = 0;
  while (hillTop + 1 < b.y && b.Get(780, hillTop + 1)) ++hillTop;
  ASSERT_FALSE(b.Get(780, hillTop + 1));
  const Vec3 p = ground->transform()->position();
  ground->ApplyDamage({p.x + (800 - 800) / 100.0f, p.y + (hillTop + 35 - 230) / 100.0f}, 30);
  std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_GE(pieces.size(), 2u);
  rt.Frame(kDt);
  for (GameObject* piece : pieces) {
    EXPECT_GT(piece->GetComponent<PolygonCollider2D>()->shapeCount(), 0) << "solid from its first frame";
  }
  rt.RunFrames(240);
  // Every piece, the big one with the hills included, lies on the bedrock or on another piece.
  for (GameObject* piece : objectsNamed("DestructibleSpritePiece")) {
    EXPECT_GT(piece->transform().position().y, -4.8f) << "piece at x " << piece->transform().position().x;
  }
}

TEST_F(Sandbox, KeysSwitchTheDiagnosticViews) {
  DestructibleSprite* ground = rt.Find("Ground")->GetComponent<DestructibleSprite>();
  const SpritePtr shown = rendererOf(*ground).sprite;
  InputInjector::KeyDown(Key::B);
  rt.Frame(kDt);
  EXPECT_NE(rendererOf(*ground).sprite, shown) << "the bit image is shown";
  EXPECT_NE(rendererOf(*ground).sprite->texture(), ground->tex);
  InputInjector::KeyUp(Key::B);
  InputInjector::KeyDown(Key::R);
  rt.Frame(kDt);
  EXPECT_EQ(rendererOf(*ground).sprite->texture(), ground->tex) << "back to the picture";
}

}  // namespace
}  // namespace hf::test
