// A battle ground's painting can have its own alpha put back anywhere, exactly as painted: the
// next battle on the same look starts from the picture the last one cratered.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "art/ground_art.h"

namespace hf::test {
namespace {

std::vector<std::uint8_t> Alpha(const Texture& t) {
  std::vector<std::uint8_t> a;
  const std::size_t n = std::size_t(t.width()) * t.height();
  a.reserve(n);
  for (std::size_t i = 0; i < n; ++i) a.push_back(t.data()[i * 4 + 3]);
  return a;
}

void Wipe(Texture& t, PixelRect r, std::uint8_t alpha) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) t.data()[(std::size_t(y) * t.width() + x) * 4 + 3] = alpha;
}

TEST(GroundArt, RepaintAlphaPutsBackThePaintedAlphaInAnyRectangle) {
  TexturePtr picture = GroundArt::PaintGround(2);
  const std::vector<std::uint8_t> painted = Alpha(*picture);
  const std::vector<std::uint8_t> colours(picture->data(), picture->data() + painted.size() * 4);  // as painted
  // Every column's top line, the soil under it and the air over it.
  const PixelRect whole{0, 0, GroundArt::kWidth, GroundArt::kHeight};
  Wipe(*picture, whole, 0);
  GroundArt::RepaintAlpha(2, *picture, whole);
  EXPECT_EQ(Alpha(*picture), painted);
  // A rectangle off the tile grid, partly outside the picture: only its inside is touched.
  const PixelRect odd{GroundArt::kWidth - 101, 613, 170, 333};
  Wipe(*picture, {odd.x, odd.y, 101, odd.height}, 128);
  Wipe(*picture, {0, 0, 5, 5}, 7);
  GroundArt::RepaintAlpha(2, *picture, odd);
  // Colours stay; alpha is the painting's but in the corner outside the rectangle.
  std::vector<std::uint8_t> expected = colours;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) expected[(std::size_t(y) * GroundArt::kWidth + x) * 4 + 3] = 7;
  EXPECT_EQ(std::vector<std::uint8_t>(picture->data(), picture->data() + colours.size()), expected);
}

}  // namespace
}  // namespace hf::test
