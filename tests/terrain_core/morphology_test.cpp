/*
 * Checks erosion, dilation, tidying, outlining and subtraction against small hand-drawn images,
 * running the same examples through the fast and the reference form. The later tests cover what
 * the drawings can't: operands of different sizes, and the calls that rewrite only a rectangle or
 * a run of rows in an existing output image. Those start from an output with known bits, so that a
 * stray write or a missed one shows up.
 */
#include <gtest/gtest.h>

#include <random>

#include "terrain_forms.h"

namespace hf::test {
namespace {

// The parameter is a table of callable operations, so each TEST_P body is written once and runs
// for every form instantiated below.
class MorphologyForms : public ::testing::TestWithParam<TerrainForm> {};

// An expected result that is entirely clear still has to be drawn out in dots, because an empty
// list skips the check instead of asking for an empty image.
struct MorphologyCase {
  const char* name;
  std::vector<std::string> input;
  std::vector<std::string> eroded;    // empty: not checked
  std::vector<std::string> dilated;   // empty: not checked
  std::vector<std::string> tidied;    // empty: not checked
  std::vector<std::string> outlined;  // empty: not checked
};

// The drawings follow from one neighbour rule. Erosion sets a pixel when all eight neighbours are
// solid, dilation when at least one is; the pixel's own value is not counted, and off-image
// neighbours are clear. Tidying is erosion then dilation, and the outline is the image
// exclusive-or its erosion. So a full 3x3 erodes to its centre, and dilating that gives a ring
// with a hole. In the 5x5 with a clear centre only that centre erodes to set, and the exclusive-or
// then fills the hole, giving a fully set outline.
const std::vector<MorphologyCase>& morphologyCases() {
  static const std::vector<MorphologyCase> cases = {
      {"full 5x5 keeps its centre, outlines its border, tidies to itself",
       {"#####", "#####", "#####", "#####", "#####"},
       {".....", ".###.", ".###.", ".###.", "....."},
       {},
       {"#####", "#####", "#####", "#####", "#####"},
       {"#####", "#...#", "#...#", "#...#", "#####"}},
      {"full 3x3 erodes to its centre and tidies to a ring",
       {"###", "###", "###"},
       {"...", ".#.", "..."},
       {},
       {"###", "#.#", "###"},
       {}},
      {"a clear centre with eight solid neighbours erodes to set",
       {"#####", "#####", "##.##", "#####", "#####"},
       {".....", ".....", "..#..", ".....", "....."},
       {},
       {".....", ".###.", ".#.#.", ".###.", "....."},
       {"#####", "#####", "#####", "#####", "#####"}},
      {"a lone pixel dilates to a ring without itself",
       {".....", ".....", "..#..", ".....", "....."},
       {".....", ".....", ".....", ".....", "....."},
       {".....", ".###.", ".#.#.", ".###.", "....."},
       {".....", ".....", ".....", ".....", "....."},
       {".....", ".....", "..#..", ".....", "....."}},
      {"two pixels wide erodes and tidies to nothing",
       {"##", "##", "##", "##", "##", "##"},
       {"..", "..", "..", "..", "..", ".."},
       {},
       {"..", "..", "..", "..", "..", ".."},
       {"##", "##", "##", "##", "##", "##"}},
      {"two pixels high erodes and tidies to nothing",
       {"#######", "#######"},
       {".......", "......."},
       {},
       {".......", "......."},
       {}},
      {"a one-pixel line disappears when tidied",
       {".......", ".......", "#######", ".......", "......."},
       {".......", ".......", ".......", ".......", "......."},
       {".......", "#######", "#######", "#######", "......."},
       {".......", ".......", ".......", ".......", "......."},
       {}},
      {"a 4x4 block survives tidying unchanged",
       {"........", ".####...", ".####...", ".####...", ".####...", "........"},
       {"........", "........", "..##....", "..##....", "........", "........"},
       {},
       {"........", ".####...", ".####...", ".####...", ".####...", "........"},
       {"........", ".####...", ".#..#...", ".#..#...", ".####...", "........"}},
      {"a 5x5 block with a clear centre tidies to the ring around it",
       {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."},
       {},
       {},
       {".......", ".......", "..###..", "..#.#..", "..###..", ".......", "......."},
       {}},
      {"one pixel wide or high erodes to nothing",
       {"#", "#", "#"},
       {".", ".", "."},
       {"#", "#", "#"},
       {".", ".", "."},
       {"#", "#", "#"}},
  };
  return cases;
}

TEST_P(MorphologyForms, ExamplesGiveTheDrawnResults) {
  const TerrainForm& f = GetParam();
  for (const MorphologyCase& c : morphologyCases()) {
    SCOPED_TRACE(c.name);
    const BinaryImage in = drawImage(c.input);
    if (!c.eroded.empty()) {
      EXPECT_EQ(drawn(f.erosion(in)), c.eroded);
    }
    if (!c.dilated.empty()) {
      EXPECT_EQ(drawn(f.dilation(in)), c.dilated);
    }
    if (!c.tidied.empty()) {
      EXPECT_EQ(drawn(f.tidy(in)), c.tidied);
    }
    if (!c.outlined.empty()) {
      EXPECT_EQ(drawn(f.outline(in)), c.outlined);
    }
    EXPECT_EQ(drawn(in), c.input) << "inputs are never written";
  }
}

TEST_P(MorphologyForms, SubtractionIsExclusiveOr) {
  const TerrainForm& f = GetParam();
  const BinaryImage a = drawImage({"#..#.", ".##..", "#...#"});
  const BinaryImage b = drawImage({"##...", ".#.#.", "....#"});
  // Column 1 of the first row is clear in a but set in b, and comes out set; removing b's pixels
  // from a would have left it clear.
  EXPECT_EQ(drawn(f.subtraction(a, b)), (std::vector<std::string>{".#.#.", "..##.", "#...."}));
  EXPECT_EQ(f.subtraction(a, a), BinaryImage(5, 3));
  EXPECT_EQ(f.subtraction(a, BinaryImage(5, 3)), a);
}

// The form's name becomes part of the test name, so names must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(BothForms, MorphologyForms, ::testing::Values(fastForm(), referenceForm()),
                         [](const auto& info) { return info.param.name; });

TEST(Subtraction, SecondImageTooSmallIsRefused) {
  EXPECT_THROW(subtraction(BinaryImage(4, 4), BinaryImage(3, 3)), std::invalid_argument);
}

TEST(Subtraction, SecondImageOfOtherWidthIsReadByIndex) {
  // Bit i of the second image is taken as bit i, whatever its row length.
  BinaryImage a(3, 2, true);
  // Holds 8 pixels against the 6 of a, so each index of a exists here although the widths differ.
  BinaryImage b(2, 4);
  b.Set(1, true);
  // Index 4 is column 0 of row 2 here but column 1 of row 1 in a.
  b.Set(4, true);
  const BinaryImage r = subtraction(a, b);
  EXPECT_EQ(r, ref::subtraction(a, b));
  EXPECT_FALSE(r.Get(1));
  EXPECT_FALSE(r.Get(4));
  // Six set pixels less the two cancelled at indices 1 and 4.
  EXPECT_EQ(r.Count(), 4);
}

TEST(RegionMorphology, RewritesOnlyInsideTheRectangle) {
  BinaryImage solid(70, 9, true);  // spans two words per row
  BinaryImage out(70, 9);
  out.Set(0, 0, true);
  out.Set(69, 8, true);
  // Columns 60 to 66 cross the word boundary at 64. The rectangle stays off the image's edges, so
  // every pixel in it has eight solid neighbours and must become set, while the two corner marks
  // outside must survive.
  erosionInRect(solid, out, BitRect{60, 2, 66, 5});
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 70; ++c) {
      const bool inside = c >= 60 && c <= 66 && r >= 2 && r <= 5;
      const bool corner = (c == 0 && r == 0) || (c == 69 && r == 8);
      EXPECT_EQ(out.Get(c, r), inside || corner) << c << "," << r;
    }
  }
  BinaryImage small(5, 5);
  EXPECT_THROW(outlineInRect(solid, small, BitRect{0, 0, 1, 1}), std::invalid_argument);
}

// Tidied in runs of rows, as a battle ground's start does on several threads, the image is the
// whole-image tidy (and dilation of the erosion), whatever the runs; rows outside a run are left
// as they were, and a run past the image's edge is clipped.
TEST(RegionMorphology, TidyingInRunsOfRowsGivesTheWholeTidy) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(5);
  for (int width : {1, 63, 70, 130}) {
    // The pattern is made of 5 by 4 blocks, two in three of them solid, with about one pixel in
    // nine flipped.
    BinaryImage b(width, 41);
    // Blobs and single pixels, so tidying both keeps and clears.
    for (int r = 0; r < b.y; ++r)
      for (int c = 0; c < b.x; ++c) b.Set(c, r, ((c / 5 + r / 4) % 3 != 0) != (rng() % 9 == 0));
    // Built from the two separate steps, so the expected image does not depend on the tidy code
    // under test.
    const BinaryImage want = dilation(erosion(b));
    ASSERT_EQ(tidyBinaryImage(b), want) << width;
    // With 41 rows, runs of 40 leave a last run holding only row 40, and 64 covers the image in
    // one clipped call.
    for (int run : {1, 2, 3, 7, 40, 64}) {
      // Starts fully set, so a row that no run rewrites, or where clear bits are not stored,
      // differs from the wanted image.
      BinaryImage out(width, b.y, true);
      for (int first = 0; first < b.y; first += run) tidyRows(b, out, first, first + run - 1);
      EXPECT_EQ(out, want) << width << " in runs of " << run;
    }
    BinaryImage part(width, b.y, true);
    tidyRows(b, part, 39, 60);  // the top two rows; the rest stays set
    tidyRows(b, part, -5, -1);  // nothing
    for (int r = 0; r < b.y; ++r)
      for (int c = 0; c < width; ++c) ASSERT_EQ(part.Get(c, r), r >= 39 ? want.Get(c, r) : true) << c << "," << r;
  }
  BinaryImage small(5, 5);
  EXPECT_THROW(tidyRows(BinaryImage(6, 5), small, 0, 4), std::invalid_argument);
}

}  // namespace
}  // namespace hf::test
