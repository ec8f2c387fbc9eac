// Faults of the crater rebuild that the component mends: replaced sprites and pictures go away,
// slivers make no piece, and a new piece stands on the ground from its first frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "support/terrain_fixture.h"
#include "terrain/destructible_textures.h"

namespace hf::test {
namespace {

using MendedFaults = TerrainWorld;

TEST_F(MendedFaults, ReplacedSpritesAndViewTexturesAreReleased) {
  TexturePtr scene = solidTexture(120, 60);
  const auto sceneBytes = bytesOf(*scene);
  DestructibleSprite* d = startedSprite(scene);
  const Texture* working = d->tex.get();
  std::weak_ptr<Sprite> sceneSprite = rendererOf(*d).sprite;
  std::weak_ptr<Sprite> previous;
  for (int k = 0; k < 200; ++k) {
    d->ApplyDamage({-0.6f + 0.006f * k, 0.3f}, 3);
    EXPECT_TRUE(previous.expired()) << "crater " << k << ": the sprite it replaced is gone";
    previous = rendererOf(*d).sprite;
    ASSERT_EQ(d->tex.get(), working) << "one working texture, written in place";
  }
  EXPECT_TRUE(sceneSprite.expired());
  EXPECT_EQ(bytesOf(*scene), sceneBytes) << "the scene's texture is never written";
  EXPECT_EQ(scene.use_count(), 1) << "nothing keeps the scene's texture";
  // A diagnostic view's texture goes with the sprite that showed it.
  d->doBI = true;
  rt.Frame(kDt);
  std::weak_ptr<Texture> view = rendererOf(*d).sprite->texture();
  ASSERT_FALSE(view.expired());
  d->ApplyDamage({0, 0}, 2);
  EXPECT_TRUE(view.expired());
}

TEST_F(MendedFaults, AnIslandOnePixelWideOrHighMakesNoPiece) {
  // Two blocks, a one-row strip and a one-column strip; read untidied (doBI) so the strips stay.
  TexturePtr tex = paintTexture(40, 20, [](int c, int r) {
    return c < 10 || (r == 5 && c >= 15 && c <= 25) || (c == 30 && r <= 10) || c >= 33;
  });
  DestructibleSprite* d = startedSprite(tex);
  d->doBI = true;
  rt.Frame(kDt);
  d->doSplit = true;
  d->ApplyDamage({10, 10}, 1);  // far away: nothing is cut, the islands stand as drawn
  const std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_EQ(pieces.size(), 2u);
  const Texture& left = *pieces[0]->GetComponent<SpriteRenderer>()->sprite->texture();
  const Texture& right = *pieces[1]->GetComponent<SpriteRenderer>()->sprite->texture();
  EXPECT_EQ(left.width(), 9);
  EXPECT_EQ(left.height(), 19);
  EXPECT_EQ(right.width(), 6);
  EXPECT_EQ(right.height(), 19);
  EXPECT_TRUE(d->gameObject()->destroyRequested());
}

TEST_F(MendedFaults, NewPieceTakesItsOutlineAtOnceAndRestsOnTheGround) {
  // A static floor whose top is at y = 0, and a sprite above it that splits at the first crater.
  GameObject* floor = rt.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
  DestructibleSprite* d = makeSprite(solidTexture(40, 20), {0, 1, 0});
  d->doSplit = true;
  rt.Frame(kDt);
  d->ApplyDamage({0, 1}, 10);
  std::vector<GameObject*> pieces = objectsNamed("DestructibleSpritePiece");
  ASSERT_EQ(pieces.size(), 2u);
  rt.Frame(kDt);
  for (GameObject* p : pieces) {
    const auto* pd = p->GetComponent<DestructibleSprite>();
    const auto* poly = p->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(poly->pathCount(), 1) << p->transform().position().x;
    EXPECT_EQ(pd->islandCount, 1);
    EXPECT_GT(poly->shapeCount(), 0);
  }
  rt.RunFrames(180);
  for (GameObject* p : pieces) {
    const float y = p->transform().position().y;
    // Half the piece's height (0.095) above the floor, give or take the outline's half pixel.
    EXPECT_NEAR(y, 0.09f, 0.03f) << "piece at x " << p->transform().position().x;
    EXPECT_LT(std::abs(p->GetComponent<Rigidbody2D>()->velocity().y), 0.05f);
  }
}

}  // namespace
}  // namespace hf::test
