// The memory of a ground's bit images goes on to the next ground: an image made in kept storage
// starts clear whatever the storage held, a tracer reset in it traces the same outline, and the
// store hands back what fits best.
#include <gtest/gtest.h>

#include "terrain/spare_bits.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::test {
namespace {

BinaryImage Hill(int w, int h) {
  BinaryImage b(w, h);
  for (int c = 0; c < w; ++c)
    for (int r = 0; r < h / 2 + (c * 7) % (h / 3); ++r) b.Set(c, r, true);
  return b;
}

TEST(SpareBits, ImagesInKeptStorageStartClearAndTraceAsFreshOnes) {
  // Storage of a larger image, every bit set: taken over, not copied, and cleared.
  BinaryImage full(300, 90, true);
  const std::uint64_t* words = full.Words().data();
  BinaryImage reused(250, 70, full.TakeStorage());
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(reused.Words().data(), words);
  EXPECT_EQ(reused, BinaryImage(250, 70));

  // A tracer reset in old storage (its own, or given) traces what a fresh one does.
  const BinaryImage solid = Hill(250, 70), other = Hill(190, 80);
  OutlineTracer fresh(solid), kept(other);
  kept.Reset(solid);
  EXPECT_EQ(kept.Outline(), outline(solid));
  EXPECT_EQ(kept.Trace(), fresh.Trace());
  kept.Reset(other, reused.TakeStorage());
  EXPECT_EQ(kept.Outline(), outline(other));
  EXPECT_EQ(kept.Trace(), OutlineTracer(other).Trace());
}

TEST(SpareBits, TakeHandsOutTheSmallestThatFitsOrGrowsTheLargest) {
  // Whatever earlier tests left behind is taken out first.
  for (int i = 0; i < 8; ++i) (void)SpareBits::Take(0, 0);
  SpareBits::Give(BinaryImage(640, 100));  // 1000 words
  SpareBits::Give(BinaryImage(640, 300));  // 3000 words
  SpareBits::Give(BinaryImage(640, 200));  // 2000 words
  EXPECT_EQ(SpareBits::Take(640, 150).capacity(), 2000u);
  const std::vector<std::uint64_t> grown = SpareBits::Take(640, 400);  // none fits: the largest, grown
  EXPECT_GE(grown.capacity(), 4000u);
  EXPECT_TRUE(grown.empty());
  const BinaryImage last = SpareBits::TakeImage(64, 1000);  // the 1000 words left
  EXPECT_EQ(last, BinaryImage(64, 1000));
  EXPECT_EQ(last.Words().size(), 1000u);
}

}  // namespace
}  // namespace hf::test
