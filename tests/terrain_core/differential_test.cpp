// Generated images run through both forms of the terrain maths; every result must match exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "terrain_core/island_sweep.h"
#include "terrain_forms.h"

namespace hf::test {
namespace {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : gen_(seed) {}
  int uniform(int lo, int hi) {  // lo..hi inclusive
    return lo + static_cast<int>(gen_() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  float real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen_() % 1000001u) / 1000000.0f; }
  bool chance(int percent) { return uniform(0, 99) < percent; }

 private:
  std::mt19937 gen_;
};

BinaryImage noise(Rng& rng, int w, int h, int percent) {
  BinaryImage b(w, h);
  for (int i = 0; i < b.Length; ++i) b.Set(i, rng.chance(percent));
  return b;
}

BinaryImage blobs(Rng& rng, int w, int h) {
  BinaryImage b(w, h, rng.chance(30));
  const int n = rng.uniform(1, 8);
  for (int k = 0; k < n; ++k) {
    const bool fill = rng.chance(70);
    const float cx = rng.real(-5, float(w) + 5), cy = rng.real(-5, float(h) + 5);
    const float rx = rng.real(0.5f, float(w) / 2), ry = rng.real(0.5f, float(h) / 2);
    const bool box = rng.chance(30);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const float u = (float(c) - cx) / rx, v = (float(r) - cy) / ry;
        const bool in = box ? (std::fabs(u) <= 1 && std::fabs(v) <= 1) : (u * u + v * v <= 1);
        if (in) b.Set(c, r, fill);
      }
    }
  }
  return b;
}

BinaryImage lines(Rng& rng, int w, int h) {
  BinaryImage b(w, h, rng.chance(25));
  const int n = rng.uniform(1, 6);
  for (int k = 0; k < n; ++k) {
    const bool v = !b.Get(0) ? true : rng.chance(20);
    const int thick = rng.uniform(1, 2);
    const int kind = rng.uniform(0, 2);  // horizontal, vertical, diagonal
    const int at = rng.uniform(0, std::max(w, h) - 1);
    for (int t = 0; t < std::max(w, h); ++t) {
      for (int d = 0; d < thick; ++d) {
        int c = kind == 0 ? t : kind == 1 ? at + d : t + d;
        int r = kind == 0 ? at + d : kind == 1 ? t : (t * h) / std::max(w, 1);
        if (c >= 0 && c < w && r >= 0 && r < h) b.Set(c, r, v);
      }
    }
  }
  return b;
}

BinaryImage specks(Rng& rng, int w, int h) {
  const bool background = rng.chance(50);
  BinaryImage b(w, h, background);
  const int n = rng.uniform(1, std::max(1, w * h / 20));
  for (int k = 0; k < n; ++k) b.Set(rng.uniform(0, w - 1), rng.uniform(0, h - 1), !background);
  return b;
}

// Hilly ground: solid below a smooth surface.
BinaryImage hills(Rng& rng, int w, int h, std::vector<int>& surface) {
  BinaryImage b(w, h);
  const float a1 = rng.real(0.05f, 0.25f) * float(h), f1 = rng.real(1, 4), p1 = rng.real(0, 6);
  const float a2 = rng.real(0.0f, 0.1f) * float(h), f2 = rng.real(5, 15), p2 = rng.real(0, 6);
  surface.assign(static_cast<std::size_t>(w), 0);
  for (int c = 0; c < w; ++c) {
    const float t = float(c) / float(w) * 6.2831853f;
    const int top = static_cast<int>(0.6f * float(h) + a1 * std::sin(f1 * t + p1) + a2 * std::sin(f2 * t + p2));
    surface[c] = std::clamp(top, 0, h - 1);
    for (int r = 0; r <= surface[c]; ++r) b.Set(c, r, true);
  }
  return b;
}

PixelsRGBA8 picture(Rng& rng, const BinaryImage& b) {
  PixelsRGBA8 p{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4)};
  for (int i = 0; i < b.Length; ++i) {
    for (int k = 0; k < 3; ++k) p.rgba[4 * i + k] = static_cast<std::uint8_t>(rng.uniform(0, 255));
    p.rgba[4 * i + 3] = b.Get(i) ? static_cast<std::uint8_t>(rng.uniform(1, 255)) : 0;
  }
  return p;
}

// Every operation of both forms on one image.
void compareForms(const BinaryImage& b, Rng& rng) {
  ASSERT_EQ(erosion(b), ref::erosion(b)) << testing::PrintToString(drawn(b));
  ASSERT_EQ(dilation(b), ref::dilation(b)) << testing::PrintToString(drawn(b));
  ASSERT_EQ(tidyBinaryImage(b), ref::tidyBinaryImage(b));
  const BinaryImage other = noise(rng, b.x, b.y, 50);
  ASSERT_EQ(subtraction(b, other), ref::subtraction(b, other));
  const BinaryImage line = outline(b);
  ASSERT_EQ(line, ref::outline(b));

  BinaryImage forRef = line;
  const Paths rawRef = ref::getRawPaths(forRef);
  BinaryImage forFast = line;
  ASSERT_EQ(getRawPaths(forFast), rawRef) << testing::PrintToString(drawn(b));
  EXPECT_EQ(forFast.Count(), 0);
  // The single-call building blocks, driven the way getPaths is described: restart the search each time.
  BinaryImage forBlocks = line;
  Paths rawBlocks;
  int s = 0;
  while (findStartPos(forBlocks, s)) {
    if (auto p = getPath(forBlocks, s)) rawBlocks.push_back(*p);
  }
  ASSERT_EQ(rawBlocks, rawRef);
  // The cached outline traces the same paths and keeps its image.
  OutlineTracer tracer(b);
  ASSERT_EQ(tracer.Outline(), line);
  ASSERT_EQ(tracer.TraceRaw(), rawRef);
  ASSERT_EQ(tracer.Outline(), line);
  BinaryImage forRefPaths = line;
  const Paths mended = ref::getPaths(forRefPaths);
  ASSERT_EQ(tracer.Trace(), mended) << testing::PrintToString(drawn(b));
  BinaryImage forPaths = line;
  ASSERT_EQ(getPaths(forPaths), mended);
  ASSERT_EQ(PathsToPixels(b, rawRef).rgba, ref::PathsToPixels(b, rawRef).rgba);

  ASSERT_EQ(findIslands(b), ref::islands(b)) << testing::PrintToString(drawn(b));
  // One at a time, as the terrain tool writes them: the same paths and islands in the same order,
  // and with a limit the first ones of them, the rest only counted.
  BinaryImage forEach = line;
  Paths oneByOne;
  forEachPath(forEach, [&](const Path& p) { oneByOne.push_back(p); });
  ASSERT_EQ(oneByOne, mended);
  const std::vector<Island> islands = findIslands(b);
  const auto all = static_cast<long long>(islands.size());
  for (const long long limit : {all, all / 3, 1LL}) {
    std::vector<Island> swept;
    ASSERT_EQ(forEachIsland(b, limit, [&](const Island& i) { swept.push_back(i); }), all);
    ASSERT_EQ(swept, std::vector<Island>(islands.begin(), islands.begin() + std::min(limit, all)))
        << "limit " << limit << testing::PrintToString(drawn(b));
  }
  // Pieces within a rectangle: those of the image cut down to it, the rest never looked at.
  ASSERT_EQ(countIslandsIn(b, BitRect{0, 0, b.x - 1, b.y - 1}), static_cast<int>(ref::islands(b).size()));
  if (b.Length > 0) {
    const int x0 = rng.uniform(0, b.x - 1), y0 = rng.uniform(0, b.y - 1);
    const BitRect r{x0, y0, rng.uniform(x0, b.x - 1), rng.uniform(y0, b.y - 1)};
    BinaryImage cut(r.maxX - r.minX + 1, r.maxY - r.minY + 1);
    for (int row = r.minY; row <= r.maxY; ++row)
      for (int c = r.minX; c <= r.maxX; ++c) cut.Set(c - r.minX, row - r.minY, b.Get(c, row));
    ASSERT_EQ(countIslandsIn(b, r), static_cast<int>(ref::islands(cut).size()))
        << r.minX << "," << r.minY << " .. " << r.maxX << "," << r.maxY;
    // A crater, with the pieces of its box and the pixels round it read before and after: when no
    // piece there came apart, the image has no more islands than before.
    const int radius = rng.uniform(0, 6);
    const float cx = static_cast<float>(rng.uniform(-2, b.x + 1)),
                cy = static_cast<float>(rng.uniform(-2, b.y + 1));
    BinaryImage cratered = b;
    const BitRect around{static_cast<int>(cx) - radius - 3, static_cast<int>(cy) - radius - 3,
                         static_cast<int>(cx) + radius + 3, static_cast<int>(cy) + radius + 3};
    const WindowPieces before = piecesIn(cratered, around);
    const BitRect hit = clearDisc(cratered, cx, cy, radius);
    const WindowPieces after = piecesIn(cratered, around);
    if (!hit.Empty() && noPieceCameApart(before, after)) {
      ASSERT_LE(ref::islands(cratered).size(), ref::islands(b).size()) << testing::PrintToString(drawn(b));
    }
  }
  if (b.Length <= 4096) {
    BinaryImage fastFill = b, refFill = b;
    int start = 0;
    while (ref::findStartPos(refFill, start)) {
      std::vector<int> a, z;
      floodFill(fastFill, a, start);
      ref::floodFill(refFill, z, start);
      ASSERT_EQ(a, z);
    }
  }

  const PixelsRGBA8 pic = picture(rng, b);
  ASSERT_EQ(BinaryImageFromPixels(pic), b);
  ASSERT_EQ(ref::BinaryImageFromPixels(pic), b);
  PixelsRGBA8 fastPic = picture(rng, other), refPic = fastPic;
  ApplyBinaryImageToPixels(fastPic, b);
  ref::ApplyBinaryImageToPixels(refPic, b);
  ASSERT_EQ(fastPic.rgba, refPic.rgba);
  ASSERT_EQ(BinaryImageToPixels(b).rgba, ref::BinaryImageToPixels(b).rgba);
}

struct Family {
  const char* name;
  int cases;
  int maxW;
  int maxH;
  BinaryImage (*make)(Rng&, int, int);
};

TEST(DifferentialTerrain, GeneratedImagesAgreeInEveryOperation) {
  const Family families[] = {
      {"noise", 500, 70, 40, [](Rng& r, int w, int h) { return noise(r, w, h, r.uniform(5, 95)); }},
      {"blobs", 400, 140, 70, &blobs},
      {"lines", 300, 90, 50, &lines},
      {"specks", 250, 80, 40, &specks},
      {"narrow", 300, 3, 40, [](Rng& r, int w, int h) { return noise(r, w, h, r.uniform(30, 95)); }},
      {"flat", 300, 40, 3, [](Rng& r, int w, int h) { return noise(r, w, h, r.uniform(30, 95)); }},
  };
  int total = 0;
  for (const Family& f : families) {
    Rng rng(1000 + static_cast<std::uint32_t>(total));
    for (int k = 0; k < f.cases; ++k, ++total) {
      const int w = rng.uniform(1, f.maxW), h = rng.uniform(1, f.maxH);
      // Odd widths around word boundaries matter; force some.
      const int width = (k % 7 == 0 && f.maxW > 64) ? 63 + rng.uniform(0, 3) : w;
      const BinaryImage b = f.make(rng, width, h);
      SCOPED_TRACE(std::string(f.name) + " case " + std::to_string(k) + " " + std::to_string(width) + "x" +
                   std::to_string(h));
      compareForms(b, rng);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_GE(total, 2000);
}

TEST(DifferentialTerrain, CraterBoxesGiveTheSameBitsAsTheFullScan) {
  Rng rng(77);
  for (int k = 0; k < 600; ++k) {
    const int w = rng.uniform(1, 130), h = rng.uniform(1, 70);
    BinaryImage fast = noise(rng, w, h, 80);
    BinaryImage reference = fast;
    const BinaryImage before = fast;
    // Whole and half pixels, fractions, centres off the image, radii from nothing to all of it.
    float cx = rng.real(-30, float(w) + 30), cy = rng.real(-30, float(h) + 30);
    if (k % 3 == 0) cx = std::round(cx * 2) / 2, cy = std::round(cy * 2) / 2;
    const int radius = k % 50 == 0 ? 1000 : rng.uniform(-1, 40);
    SCOPED_TRACE("crater " + std::to_string(k) + " at " + std::to_string(cx) + "," + std::to_string(cy) + " r " +
                 std::to_string(radius));
    const BitRect hit = clearDisc(fast, cx, cy, radius);
    ref::clearDisc(reference, cx, cy, radius);
    ASSERT_EQ(fast, reference);
    // The rectangle is exactly the box of the image pixels inside the disc.
    BitRect box;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        if (!insideCrater(c, r, cx, cy, radius)) continue;
        if (box.Empty()) box = BitRect{c, r, c, r};
        box.minX = std::min(box.minX, c), box.maxX = std::max(box.maxX, c);
        box.minY = std::min(box.minY, r), box.maxY = std::max(box.maxY, r);
      }
    }
    ASSERT_EQ(hit, box);
  }
  for (float odd : {NAN, INFINITY, -INFINITY, 1e30f}) {
    BinaryImage b(10, 10, true);
    EXPECT_TRUE(clearDisc(b, odd, 5, 3).Empty());
    BinaryImage c(10, 10, true);
    ref::clearDisc(c, odd, 5, 3);
    EXPECT_EQ(b, c);
  }
}

// Craters along a hilly surface, the game's own use: the cached outline is updated per crater
// inside the crater's box and traced; the reference rebuilds everything from the whole image.
TEST(DifferentialTerrain, CraterSequencesOnHillsKeepOutlinePathsAndPixelsIdentical) {
  Rng rng(2024);
  int craters = 0;
  for (int ground = 0; ground < 40; ++ground) {
    const int w = rng.uniform(60, 260), h = rng.uniform(30, 120);
    std::vector<int> surface;
    BinaryImage fast = tidyBinaryImage(hills(rng, w, h, surface));
    BinaryImage reference = fast;
    PixelsRGBA8 fastPic = picture(rng, fast);
    PixelsRGBA8 referencePic = fastPic;
    OutlineTracer tracer(fast);
    for (int k = 0; k < 16; ++k, ++craters) {
      const int c = rng.uniform(-10, w + 10);
      const float cx = float(c) + rng.real(-0.5f, 0.5f);
      const float cy = float(surface[std::clamp(c, 0, w - 1)]) + rng.real(-15, 8);
      const int radius = rng.chance(10) ? rng.uniform(0, 2) : rng.uniform(3, 30);
      SCOPED_TRACE("ground " + std::to_string(ground) + " crater " + std::to_string(k));
      const BitRect hit = clearDisc(fast, cx, cy, radius);
      tracer.Update(fast, hit);
      ApplyBinaryImageToPixels(fastPic, fast, hit);
      const Paths fastPaths = tracer.Trace();

      ref::clearDisc(reference, cx, cy, radius);
      ref::ApplyBinaryImageToPixels(referencePic, reference);
      BinaryImage referenceOutline = ref::outline(reference);
      ASSERT_EQ(fast, reference);
      ASSERT_EQ(tracer.Outline(), referenceOutline);
      ASSERT_EQ(fastPaths, ref::getPaths(referenceOutline)) << show(fastPaths);
      ASSERT_EQ(fastPic.rgba, referencePic.rgba);
      if (k % 4 == 3) {
        ASSERT_EQ(findIslands(fast), ref::islands(reference));
      }
    }
  }
  EXPECT_EQ(craters, 640);
}

// Rough shapes, untidied (ragged edges, specks, thin lines: many back-ups and stray pixels), cut
// and filled again and again: after every change the tracer's paths, made again only around the
// change where it can, are those of the reference trace of the whole outline.
TEST(DifferentialTerrain, RoughShapesChangedAgainAndAgainTraceAsAWholeTrace) {
  Rng rng(4242);
  long changes = 0;
  OutlineTracer::TraceCounts counts;
  for (int image = 0; image < 80; ++image) {
    const int w = rng.uniform(40, 220), h = rng.uniform(30, 120);
    std::vector<int> surface;
    BinaryImage b = image % 4 == 0   ? blobs(rng, w, h)
                    : image % 4 == 1 ? lines(rng, w, h)
                    : image % 4 == 2 ? specks(rng, w, h)
                                     : hills(rng, w, h, surface);
    if (image % 8 == 3) b = subtraction(b, noise(rng, w, h, 3));  // ragged
    auto wholeTrace = [&] {
      BinaryImage line = ref::outline(b);
      return ref::getPaths(line);
    };
    OutlineTracer tracer(b);
    ASSERT_EQ(tracer.Trace(), wholeTrace());
    for (int k = 0; k < 20; ++k, ++changes) {
      SCOPED_TRACE("image " + std::to_string(image) + " change " + std::to_string(k));
      const float cx = rng.real(-8, float(w) + 8), cy = rng.real(-8, float(h) + 8);
      const int radius = rng.uniform(0, 18);
      BitRect box;
      if (rng.chance(75)) {
        box = clearDisc(b, cx, cy, radius);
      } else {  // a filled disc, so that outlines also grow and merge
        for (int r = 0; r < h; ++r) {
          for (int c = 0; c < w; ++c) {
            if (!insideCrater(c, r, cx, cy, radius)) continue;
            b.Set(c, r, true);
            if (box.Empty()) box = BitRect{c, r, c, r};
            box.minX = std::min(box.minX, c), box.maxX = std::max(box.maxX, c);
            box.minY = std::min(box.minY, r), box.maxY = std::max(box.maxY, r);
          }
        }
      }
      tracer.Update(b, box);
      ASSERT_EQ(tracer.Trace(), wholeTrace()) << testing::PrintToString(drawn(b));
    }
    counts.whole += tracer.traceCounts().whole;
    counts.local += tracer.traceCounts().local;
    counts.unchanged += tracer.traceCounts().unchanged;
  }
  EXPECT_EQ(changes, 80 * 20);
  // Both forms put to the test.
  EXPECT_GT(counts.local, changes / 20) << "whole " << counts.whole << ", unchanged " << counts.unchanged;
  EXPECT_GT(counts.whole, changes / 10) << "local " << counts.local;
}

TEST(WindowPieces, ACraterThroughABarComesApartOneBitingAnEdgeDoesNot) {
  // A bar on a post: cutting the bar right of the post cuts its end loose; biting the bar's top
  // leaves it whole. A loop cut on one side is reported as come apart although it holds together
  // round the far side: the window cannot see that far, and the caller then looks at the image.
  const BinaryImage bar = drawImage({
      "..............................",
      "##############################",
      "##############################",
      "##############################",
      "....####......................",
      "....####......................",
      "....####......................",
  });
  const BinaryImage loop = drawImage({
      "##############################",
      "#............................#",
      "#............................#",
      "##############################",
  });
  struct Case {
    const char* name;
    const BinaryImage& image;
    float cx, cy;
    int radius;
    bool apart, loose;
  };
  for (const Case& c : {Case{"through the bar", bar, 20, 4, 3, true, true},
                        Case{"a bite off its top", bar, 20, 6.5f, 1, false, false},
                        Case{"nothing hit", bar, 20, 0, 1, false, false},
                        Case{"one side of a loop", loop, 5, 3, 1, true, false}}) {
    BinaryImage b = c.image;
    const BitRect around{static_cast<int>(c.cx) - c.radius - 3, static_cast<int>(c.cy) - c.radius - 3,
                         static_cast<int>(c.cx) + c.radius + 3, static_cast<int>(c.cy) + c.radius + 3};
    const WindowPieces before = piecesIn(b, around);
    clearDisc(b, c.cx, c.cy, c.radius);
    EXPECT_EQ(!noPieceCameApart(before, piecesIn(b, around)), c.apart) << c.name;
    EXPECT_EQ(ref::islands(b).size() > 1, c.loose) << c.name;
  }
}

}  // namespace
}  // namespace hf::test
