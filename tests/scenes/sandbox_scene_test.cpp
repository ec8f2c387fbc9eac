// The terrain sandbox end to end: clicks launch projectiles that crater the ground, a cut stem
// breaks the ground into solid pieces that stay on the bedrock, and the keys switch the views.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "frontend/scene_names.h"
#include "ground/destructible_ground.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/sandbox_keys.h"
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

TEST_F(Sandbox, TabSwitchesTapsToErasingTheLedgeAndTheKeyHelpSaysSo) {
  GameObject* ledge = rt.Find("Ledge");
  ASSERT_NE(ledge, nullptr);
  auto* shape = ledge->GetComponent<SpriteShapeController>();
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(ledge->GetComponent<DestructibleGround>(), nullptr);
  ASSERT_NE(rt.Find("Ridge"), nullptr);
  Text* taps = rt.Find("TapKeys")->GetComponent<Text>();
  EXPECT_NE(rt.Find("ViewKeys")->GetComponent<Text>()->text.find("B bits"), std::string::npos);
  EXPECT_EQ(taps->text, SandboxKeys::TapsHelp(false));

  InputInjector::KeyDown(Key::Tab);
  rt.Frame(kDt);
  InputInjector::KeyUp(Key::Tab);
  EXPECT_EQ(taps->text, SandboxKeys::TapsHelp(true));
  // A tap on the ledge's middle: the disc there goes transparent in its picture, and no
  // projectile is fired.
  const Vec2 at = ledge->transform().position().xy() + Vec2{0, 0.1f};
  const Vec3 screen = Camera::main()->WorldToScreenPoint(Vec3{at, 0});
  const Vec2 px = (at - ledge->transform().position().xy() - shape->bakedShape().min) * 100;
  const Texture& picture = *shape->picture();
  ASSERT_EQ(picture.GetPixel32(static_cast<int>(px.x), static_cast<int>(px.y)).a, 255);
  InputInjector::PointerDown(0, screen.xy());
  rt.Frame(kDt);
  InputInjector::PointerUp(0);
  rt.Frame(kDt);
  EXPECT_EQ(picture.GetPixel32(static_cast<int>(px.x), static_cast<int>(px.y)).a, 0);
  EXPECT_EQ(picture.GetPixel32(static_cast<int>(px.x) + 150, static_cast<int>(px.y)).a, 255) << "only the disc";
  EXPECT_TRUE(objectsNamed("Projectile").empty());
  // Two more bites at the ledge's ends, then the picture for a look by eye (build folder, screens/).
  for (float dx : {-1.8f, 1.9f}) {
    InputInjector::PointerDown(0, Camera::main()->WorldToScreenPoint(Vec3{at + Vec2{dx, 0.3f}, 0}).xy());
    rt.Frame(kDt);
    InputInjector::PointerUp(0);
    rt.Frame(kDt);
  }
  if (std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = 1280, .height = 720})) {
    rt.Service<UiSystem>().AttachTo(*display);
    rt.Frame(kDt);
    display->DrawFrame(rt);
    std::filesystem::create_directories(std::filesystem::path(HF_BINARY_DIR) / "screens");
    display->SaveScreenshot((std::filesystem::path(HF_BINARY_DIR) / "screens" / "sandbox-eraser.png").string());
  }

  InputInjector::KeyDown(Key::Tab);
  rt.Frame(kDt);
  InputInjector::KeyUp(Key::Tab);
  EXPECT_EQ(taps->text, SandboxKeys::TapsHelp(false));
  InputInjector::PointerDown(0, {500, 300});
  rt.Frame(kDt);
  InputInjector::PointerUp(0);
  rt.Frame(kDt);
  EXPECT_EQ(objectsNamed("Projectile").size(), 1u) << "taps fire again";
}

}  // namespace
}  // namespace hf::test
