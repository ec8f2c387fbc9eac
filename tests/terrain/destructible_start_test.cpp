// A destructible sprite started from a prepared picture: it works on that picture itself and on
// the prepared bits, and its first crater touches only the crater's own pixels.
#include <gtest/gtest.h>

#include "support/terrain_fixture.h"
#include "terrain/destructible_start.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"

namespace hf::test {
namespace {

using DestructibleStartTest = TerrainWorld;

// A solid block with a one-pixel spike on top, which tidying clears: the spike's pixels stay
// opaque in the painting until the picture is prepared.
TexturePtr blockWithSpike() {
  return paintTexture(200, 100, [](int c, int r) { return r < 60 || (c == 100 && r < 80); });
}

TEST_F(DestructibleStartTest, PreparedPictureShowsItsTidiedBitsAndIsTakenOverWithoutACopy) {
  TexturePtr painted = blockWithSpike();
  TexturePtr picture = painted->Copy();
  std::shared_ptr<const DestructibleStart> start = PrepareDestructiblePicture(*picture);
  EXPECT_EQ(start->solid, tidyBinaryImage(BinaryImageFromTex(*painted)));
  EXPECT_EQ(BinaryImageFromTex(*picture), start->solid) << "the spike is transparent from the start";
  EXPECT_EQ(picture->GetPixel32(100, 70).a, 0);
  EXPECT_EQ(picture->GetPixel32(10, 10), painted->GetPixel32(10, 10));

  DestructibleSprite* d = makeSprite(picture);
  d->StartFrom(picture, start);
  rt.Frame(kDt);
  EXPECT_EQ(d->tex, picture) << "taken over, not copied";
  EXPECT_EQ(d->binaryImageView(), start->solid);

  // The first crater writes only its own box, like any later one.
  picture->TakeWrittenTiles();
  d->ApplyDamage({0, -0.2f}, 5);  // pixel (100, 30)
  const std::vector<PixelRect> written = picture->TakeWrittenTiles();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], (PixelRect{64, 0, 64, 64}));
  EXPECT_EQ(picture->lastUpload(), PixelRect{}) << "nothing drawn, nothing uploaded";
  // Same bits, picture and collider as a sprite that started from a copy of the painting.
  DestructibleSprite* plain = startedSprite(painted, {5, 0, 0});
  plain->ApplyDamage({5, -0.2f}, 5);
  EXPECT_EQ(d->binaryImageView(), plain->binaryImageView());
  EXPECT_EQ(bytesOf(*d->tex), bytesOf(*plain->tex));
  ASSERT_EQ(d->collider()->pathCount(), plain->collider()->pathCount());
  for (int p = 0; p < d->collider()->pathCount(); ++p)
    EXPECT_EQ(d->collider()->GetPath(p), plain->collider()->GetPath(p));
}

// Tidying applied only where it cleared bits leaves the picture as the whole-image pass does,
// marks only that box for upload, and refuses bits of another size.
TEST_F(DestructibleStartTest, TidyingAppliedWhereItClearedMatchesTheWholeImagePass) {
  // The spike, a two-pixel-wide column and a lone pixel, all of which tidying takes; the block
  // under them stays whole.
  TexturePtr painted = paintTexture(200, 100, [](int c, int r) {
    return r < 60 || (c == 100 && r < 80) || (c >= 150 && c <= 151 && r < 70) || (c == 20 && r == 90);
  });
  const BinaryImage read = BinaryImageFromTex(*painted);
  const BinaryImage solid = tidyBinaryImage(read);
  ASSERT_NE(read, solid);
  TexturePtr whole = painted->Copy();
  ASSERT_TRUE(ApplyBinaryImageToTexture(*whole, solid, BitRect{0, 0, 199, 99}));

  TexturePtr picture = painted->Copy();
  picture->Apply();
  ASSERT_TRUE(ApplyTidying(*picture, read, solid));
  EXPECT_EQ(bytesOf(*picture), bytesOf(*whole));
  // From the lone pixel at (20, 90) over to the column at x 151, down to the block's top at y 60.
  EXPECT_EQ(picture->pendingRect(), (PixelRect{20, 60, 132, 31}));

  const std::vector<std::uint8_t> before = bytesOf(*picture);
  EXPECT_FALSE(ApplyTidying(*picture, BinaryImage(10, 10), BinaryImage(10, 10)));
  EXPECT_FALSE(ApplyTidying(*picture, read, BinaryImage(200, 99)));
  EXPECT_EQ(bytesOf(*picture), before);
}

TEST_F(DestructibleStartTest, AMismatchedStartIsRefusedAndTheSpriteStartsFromACopy) {
  TexturePtr picture = solidTexture(40, 20);
  std::shared_ptr<const DestructibleStart> start = PrepareDestructiblePicture(*solidTexture(20, 20));
  DestructibleSprite* d = makeSprite(picture);
  d->StartFrom(picture, start);
  rt.Frame(kDt);
  EXPECT_NE(d->tex, picture);
  EXPECT_EQ(d->binaryImageView().x, 40);
}

}  // namespace
}  // namespace hf::test
