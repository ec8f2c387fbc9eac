/*
 * Checks outline tracing, path simplification, crater clearing, island finding and path drawing on
 * small images with hand-listed results. The parameterized tests take a TerrainForm, a bundle of
 * callable terrain operations, and run the same expectations on the fast and the reference one, so
 * both must match the listed values and thus each other. Data flows from a solid image through
 * outline to getRawPaths or getPaths, and the tracing clears the image it is given, so each trace
 * needs its own copy. The later plain tests call the single steps of a walk directly, then the
 * function that paints paths into pixels.
 */
#include <gtest/gtest.h>

#include "terrain_forms.h"

namespace hf::test {
namespace {

class TracerForms : public ::testing::TestWithParam<TerrainForm> {};

struct TraceCase {
  const char* name;
  std::vector<std::string> solid;  // traced through its outline image
  bool traceAsOutline;             // true: `solid` is the outline image itself
  Paths raw;                       // empty: not checked
  // Compared in every case, so an empty value here means that no path may come back.
  Paths simplified;
};

const std::vector<TraceCase>& traceCases() {
  // The last string of a drawing is row 0 and points are {column, row}: the U shape has its open
  // rows listed first, and its path reaches the notch at the top, from {2, 4} down to {2, 1}.
  static const std::vector<TraceCase> cases = {
      {"a solid square runs up, right, down and back along the bottom",
       {"#####", "#####", "#####", "#####", "#####"},
       false,
       {pts({{0, 0},
             {0, 1},
             {0, 2},
             {0, 3},
             {0, 4},
             {1, 4},
             {2, 4},
             {3, 4},
             {4, 4},
             {4, 3},
             {4, 2},
             {4, 1},
             {4, 0},
             {3, 0},
             {2, 0},
             {1, 0},
             {0, 0}})},
       {pts({{0, 0}, {0, 4}, {4, 4}, {4, 0}})}},
      {"a hole gets its own outline after the outer one",
       {"#########", "#########", "#########", "###...###", "###...###", "###...###", "#########", "#########",
        "#########"},
       false,
       {},
       {pts({{0, 0}, {0, 8}, {8, 8}, {8, 0}}), pts({{2, 2}, {2, 6}, {6, 6}, {6, 2}})}},
      {"a U shape is followed into its notch",
       {"###...###", "###...###", "###...###", "#########", "#########"},
       false,
       {},
       {pts({{0, 0}, {0, 4}, {2, 4}, {2, 1}, {6, 1}, {6, 4}, {8, 4}, {8, 0}})}},
      {"two pixels side by side stay an open two-point path",
       {"##"},
       true,
       {pts({{0, 0}, {1, 0}})},
       {pts({{0, 0}, {0, 0}})}},
      {"corners of weight exactly one drop",
       {"###", "###"},
       false,
       {pts({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}})},
       {pts({{0, 0}, {2, 0}})}},
      {"an isolated pixel gives no path", {"...", ".#.", "..."}, true, {}, {}},
  };
  return cases;
}

TEST_P(TracerForms, ExamplesGiveTheListedPaths) {
  const TerrainForm& f = GetParam();
  for (const TraceCase& c : traceCases()) {
    SCOPED_TRACE(c.name);
    const BinaryImage solid = drawImage(c.solid);
    const BinaryImage outline = c.traceAsOutline ? solid : f.outline(solid);
    // Tracing empties the image, so both calls get a fresh copy; a shared one would leave getPaths
    // nothing to walk.
    BinaryImage forRaw = outline;
    const Paths raw = f.getRawPaths(forRaw);
    if (!c.raw.empty()) {
      EXPECT_EQ(raw, c.raw) << show(raw);
    }
    BinaryImage forSimplified = outline;
    const Paths simplified = f.getPaths(forSimplified);
    EXPECT_EQ(simplified, c.simplified) << show(simplified);
    EXPECT_EQ(forSimplified.Count(), 0) << "the tracer consumes its whole image";
  }
}

// A corner weighs half the product of the straight runs on its two sides and stays only above one:
// runs of 1 and 3 give 1.5 and stay, 1 and 2 give exactly 1 and drop. The first point and the
// start of the last run are kept whatever they weigh, while the final input point is left out. A
// single straight run therefore yields its first point twice, as the two-pixel trace case shows.
TEST_P(TracerForms, SimplifyKeepsCornersWhoseEdgesMultiplyAboveTwo) {
  const TerrainForm& f = GetParam();
  struct Case {
    const char* name;
    Path in;
    Path out;
  };
  const Case cases[] = {
      {"one-pixel staircase corners weigh a half", pts({{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}),
       pts({{0, 0}, {2, 3}})},
      {"edges of 1 and 3 keep the corner", pts({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}),
       pts({{0, 0}, {0, 1}, {3, 1}})},
      {"edges of 2 and 2 keep the corner", pts({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}}),
       pts({{0, 0}, {0, 2}, {2, 2}})},
      {"edges of 1 and 2 drop the corner", pts({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}}), pts({{0, 0}, {2, 1}})},
      {"one point comes back twice", pts({{3, 4}}), pts({{3, 4}, {3, 4}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.simplify(c.in), c.out) << show({f.simplify(c.in)});
  }
}

// A fully solid 40 x 20 ground cut by a radius-10 crater at pixel (20, 10) falls into two islands.
// The walks back away from what they cannot close: four pixels of the left island's bottom beside
// the crater (near enough to its path to leave it as it is), and the right island's whole outer
// edge, which leads back beside its start instead of onto it: that comes back as a detour out
// along it and back, from where the walk left it.
TEST_P(TracerForms, CraterThroughANarrowGroundLeavesTwoIslandsAndMendsWhatTheWalksLost) {
  const TerrainForm& f = GetParam();
  BinaryImage ground = f.tidy(BinaryImage(40, 20, true));
  // Pixels at distance exactly 10 are cleared too, so column 20 goes in all 20 rows and the ground
  // really splits. Pixel (10, 10) goes as well: the path steps around it through column 9, where
  // both corners weigh 1 * 2 / 2 = 1 and drop, leaving {10, 11} and {10, 9}.
  f.clearDisc(ground, 20.0f, 10.0f, 10);
  BinaryImage outline = f.outline(ground);
  BinaryImage walked = outline;
  const Paths raw = f.getRawPaths(walked);
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(f.simplify(raw[0]), pts({{0, 0}, {0, 19}, {13, 19}, {10, 15}, {10, 11}, {10, 9}, {10, 5}, {15, 0}}));
  EXPECT_EQ(f.simplify(raw[1]), pts({{21, 0}, {25, 0}, {30, 5}, {30, 9}, {30, 11}, {30, 15}, {28, 19}}));
  const Paths paths = f.getPaths(outline);
  // The second path repeats the seven points of its walk, then adds six: along the top, down the
  // right side, along the bottom to {26, 0} next to {25, 0}, and back through the same corners to
  // {28, 19}.
  const Paths expected = {pts({{0, 0}, {0, 19}, {13, 19}, {10, 15}, {10, 11}, {10, 9}, {10, 5}, {15, 0}}),
                          pts({{21, 0},
                               {25, 0},
                               {30, 5},
                               {30, 9},
                               {30, 11},
                               {30, 15},
                               {28, 19},
                               {39, 19},
                               {39, 0},
                               {26, 0},
                               {39, 0},
                               {39, 19},
                               {28, 19}})};
  EXPECT_EQ(paths, expected) << show(paths);
  const std::vector<Island> islands = f.islands(ground);
  ASSERT_EQ(islands.size(), 2u);
  EXPECT_EQ(islands[0].first, 0);
  EXPECT_EQ((std::vector<int>{islands[0].minX, islands[0].minY, islands[0].maxX, islands[0].maxY}),
            (std::vector<int>{0, 0, 19, 19}));
  // `first` is a pixel index, column + width * row: (21, 0) is the lowest pixel left in column 21.
  EXPECT_EQ(islands[1].first, 21);
  EXPECT_EQ((std::vector<int>{islands[1].minX, islands[1].minY, islands[1].maxX, islands[1].maxY}),
            (std::vector<int>{21, 0, 39, 19}));
  EXPECT_EQ(islands[0].count + islands[1].count, ground.Count());
}

TEST_P(TracerForms, CraterRadiusCountsTheEdgeAsInside) {
  const TerrainForm& f = GetParam();
  struct Case {
    int radius;
    long long cleared;
  };
  // Radius 3 covers rows of 1, 5, 5, 7, 5, 5 and 1 pixels, 29 in all. Radius -1 must clear
  // nothing, though its square alone would admit five pixels.
  for (const Case c : {Case{0, 1}, Case{3, 29}, Case{-1, 0}}) {
    BinaryImage b(200, 100, true);
    f.clearDisc(b, 100.0f, 50.0f, c.radius);
    EXPECT_EQ(200 * 100 - b.Count(), c.cleared) << "radius " << c.radius;
    EXPECT_FALSE(c.cleared > 0 && b.Get(100, 50));
  }
}

// The lambda's result becomes part of each test's name, so the forms' names must differ and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothForms, TracerForms, ::testing::Values(fastForm(), referenceForm()),
                         [](const auto& info) { return info.param.name; });

TEST(TracerBlocks, StuckStartIsFoundAgainAndThenCleared) {
  // The two-pixel outline leaves its start set after an open path; the next search finds it.
  BinaryImage b = drawImage({"##"});
  int s = -1;
  ASSERT_TRUE(findStartPos(b, s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(getPath(b, s), pts({{0, 0}, {1, 0}}));
  ASSERT_TRUE(findStartPos(b, s));
  EXPECT_EQ(s, 0);
  // With no neighbour left there is no path, and the start is cleared. If it stayed set, a loop
  // alternating these two calls would find pixel 0 for ever.
  EXPECT_EQ(getPath(b, s), std::nullopt);
  EXPECT_FALSE(findStartPos(b, s));
  // A failed search leaves the position as it was.
  EXPECT_EQ(s, 0);
}

TEST(TracerBlocks, NextPosPrefersUpRightDownLeftAndAvoidsWhereItCameFrom) {
  const BinaryImage b = drawImage({".#.", "#.#", ".#."});  // the four neighbours of pixel 4
  int pos = -1;
  ASSERT_TRUE(nextPos(b, pos, 4));
  EXPECT_EQ(pos, 7);
  int curr = 4, prev = 7;
  // Pixel 7 is set and up comes first, but it is where the walk came from, so right wins. This
  // overload also advances the walk: `curr` becomes the pixel found and `prev` the old `curr`. On
  // failure both stay unchanged.
  ASSERT_TRUE(nextPos(b, pos, curr, prev));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(curr, 5);
  EXPECT_EQ(prev, 4);
  const BinaryImage lone = drawImage({"...", ".#.", "..."});
  curr = 4, prev = 1;
  EXPECT_FALSE(nextPos(lone, pos, curr, prev));
  EXPECT_EQ(curr, 4);
  EXPECT_EQ(prev, 1);
}

TEST(TracerBlocks, BackTrackNeverResumesFromTheFirstTwoPoints) {
  BinaryImage b = drawImage({"#..", "#..", "###"});
  const Path path = pts({{1, 0}, {0, 0}, {0, 1}});
  EXPECT_EQ(backTrack(b, path, 2), 2);  // (0, 2) is set and is not where (0, 1) came from
  EXPECT_EQ(ref::backTrack(b, path, 2), 2);
  // Now the last point has no way on. (0, 0) still has the set neighbour (0, 1), which is not
  // where it came from, yet the answer is -1: index 1 is never a place to resume.
  b.Set(0, 2, false);
  b.Set(2, 0, false);
  EXPECT_EQ(backTrack(b, path, 2), -1);
  EXPECT_EQ(backTrack(b, path, 1), -1);
}

TEST(PathsPicture, DrawsTheFirstFivePathsInTheirColours) {
  const BinaryImage size(7, 2);
  Paths paths;
  // One path per column; the sixth gets no colour, so column 5 stays as transparent as the
  // pathless column 6.
  for (int p = 0; p < 6; ++p) paths.push_back(pts({{p, 0}, {p, 1}}));
  const PixelsRGBA8 pic = PathsToPixels(size, paths);
  EXPECT_EQ(pic.rgba, ref::PathsToPixels(size, paths).rgba);
  const std::vector<std::vector<std::uint8_t>> colours = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                                          {255, 0, 255, 255}, {255, 235, 4, 255}, {0, 0, 0, 0},
                                                          {0, 0, 0, 0}};
  for (int c = 0; c < 7; ++c) {
    for (int r = 0; r < 2; ++r) {
      const std::size_t i = 4 * static_cast<std::size_t>(c + 7 * r);
      EXPECT_EQ(std::vector<std::uint8_t>(pic.rgba.begin() + i, pic.rgba.begin() + i + 4), colours[c])
          << c << "," << r;
    }
  }
}

TEST(PathsPicture, PointsOutsideThePictureAreSkipped) {
  // Unchecked, {5, 0} would land on pixel 5 of a four-pixel picture and {0, -1} on pixel -2.
  const PixelsRGBA8 pic = PathsToPixels(BinaryImage(2, 2), {pts({{5, 0}, {0, -1}, {1, 1}})});
  EXPECT_EQ(pic.rgba[4 * 3], 255);
  // Just the red and alpha bytes of pixel (1, 1): points are painted singly, with no line joining
  // them.
  EXPECT_EQ(std::count(pic.rgba.begin(), pic.rgba.end(), 255), 2);
}

}  // namespace
}  // namespace hf::test
