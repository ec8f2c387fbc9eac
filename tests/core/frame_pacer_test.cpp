// Real time turned into whole 1/60 s frames: each screen rate runs the same frames in the end, and
// a stall runs a few frames, not all it missed.
#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf {
namespace {

struct Rate {
  int drawsPerSecond;
  std::vector<int> firstDraws;  // the frames due at each of the first draws
};

class FramePacerAtRate : public ::testing::TestWithParam<Rate> {};

TEST_P(FramePacerAtRate, RunsSixtyFramesInEachSecondOfDraws) {
  FramePacer pacer;
  std::vector<int> first;
  int total = 0;
  for (int d = 0; d < GetParam().drawsPerSecond * 10; ++d) {
    const int due = pacer.Due(1.0 / GetParam().drawsPerSecond);
    if (first.size() < GetParam().firstDraws.size()) first.push_back(due);
    total += due;
  }
  EXPECT_EQ(first, GetParam().firstDraws);
  EXPECT_EQ(total, 600);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramePacerAtRate,
                         ::testing::Values(Rate{30, {2, 2, 2}}, Rate{60, {1, 1, 1}}, Rate{120, {0, 1, 0, 1}},
                                           Rate{144, {0, 0, 1, 0, 1}}, Rate{20, {3, 3}}),
                         [](const auto& info) { return std::to_string(info.param.drawsPerSecond) + "Hz"; });

TEST(FramePacer, AStallRunsAFewFramesAndDropsTheRest) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Due(2.0), FramePacer::kMaxFramesPerDraw);
  EXPECT_EQ(pacer.Due(1.0 / 60), 1) << "nothing of the stall is carried over";
  EXPECT_EQ(pacer.Due(-1.0), 0);
  EXPECT_EQ(pacer.Due(0.0), 0);
  pacer.Due(0.5 / 60);
  pacer.Reset();
  EXPECT_EQ(pacer.Due(0.6 / 60), 0) << "a reset forgets the half frame carried";
}

}  // namespace
}  // namespace hf
