/*
 * Checks the figures RunSummary reports: battles and rounds taken from the runtime's event log,
 * and percentiles of times handed to it directly. The summary is attached before the first event
 * is emitted, and Build turns what it has gathered into JSON. Crater times come from
 * StepTimedWork, which is driven here with real clock time through its step calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/run_summary.h"
#include "frontend/scene_names.h"
#include "platform/core/runtime.h"
#include "platform/core/step_timed_work.h"

#include <chrono>

using namespace hf;

TEST(RunSummary, CountsRoundsResultsAndBattlesFromTheEventLog) {
  Runtime rt;
  RunSummary s;
  s.Attach(rt.logs());
  rt.RegisterScene(kBattleScene, "battle", [](Runtime&) {});
  rt.RegisterScene(kResultsScene, "results", [](Runtime&) {});
  rt.LoadSceneNow(kBattleScene);
  for (int i = 0; i < 4; ++i) Events::Emit("round", {{"round", i}});
  Events::Emit("gameover", {{"won", true}, {"score", 110}});
  rt.LoadSceneNow(kResultsScene);
  rt.LoadSceneNow(kBattleScene);
  Events::Emit("round", {{"round", 0}});
  for (double ms : {1.0, 2.0, 3.0, 10.0}) s.AddFrameTime(ms);
  nlohmann::json j = s.Build(4, 0.5, 110);
  // Two battle scenes were loaded but one gameover was emitted, so battles counts the finished
  // one. Rounds is 1 and not 5 because the count starts afresh with the second battle.
  EXPECT_EQ(j["battles"], 1);
  EXPECT_EQ(j["result"], "unfinished") << "the second battle has not ended";
  EXPECT_EQ(j["rounds"], 1);
  EXPECT_EQ(j["best_score"], 110);
  EXPECT_EQ(j["frames"], 4);
  // 4 frames in 0.5 s make 8 per second.
  EXPECT_EQ(j["sim_fps"], 8.0);
  // Of 1, 2, 3 and 10 the median is the second, a measured time, not the mean 2.5 of the middle
  // two.
  EXPECT_EQ(j["frame_ms"]["p50"], 2.0);
  EXPECT_EQ(j["frame_ms"]["max"], 10.0);
}

TEST(RunSummary, CratersCountTheirOwnTimeAndTheNextPhysicsStepNotTheOneTheyHappenIn) {
  using namespace std::chrono_literals;
  StepTimedWork work;
  auto spin = [](std::chrono::microseconds d) {
    const auto end = StepTimedWork::Clock::now() + d;
    while (StepTimedWork::Clock::now() < end) {
    }
  };
  // A crater cut inside a step (a contact) waits for the step after it.
  work.StepBegan();
  {
    StepTimedWork::Piece p(work);
    spin(2000us);
  }
  spin(60000us);  // the rest of the step it was cut in: not counted
  work.StepEnded();
  // The step has ended, yet its crater's 2 ms are still held back for the next step.
  EXPECT_TRUE(work.totals().empty());
  work.StepBegan();
  spin(1000us);
  work.StepEnded();
  ASSERT_EQ(work.totals().size(), 1u);
  // 2 ms of cutting and the 1 ms step make at least 3; counting the 60 ms spin as well would break
  // the upper bound.
  EXPECT_GE(work.totals()[0], 3.0);
  EXPECT_LT(work.totals()[0], 60.0);
  // Steps with no crater before them add nothing.
  work.StepBegan();
  work.StepEnded();
  EXPECT_EQ(work.totals().size(), 1u);

  RunSummary s;
  s.SetCraterTimes({0.4, 0.1, 0.2});
  nlohmann::json j = s.Build(1, 1, 0);
  EXPECT_EQ(j["crater_ms"]["p50"], 0.2);
  EXPECT_EQ(j["crater_ms"]["max"], 0.4);
  EXPECT_GT(j["peak_rss_mb"].get<double>(), 1.0);
}

// Percentiles are those of the whole list of frame times, to the microsecond the summary shows.
TEST(RunSummary, FramePercentilesOfALongRunAreExact) {
  RunSummary s;
  std::vector<double> ms;
  // 7919 and 1000 share no factor, so the remainder runs through 0 to 999 in scrambled order,
  // giving 0.1 to 1.099 ms. Every 5000th frame takes 40 ms more, 40 frames in all. The product
  // peaks near 1.58e9, within an int.
  for (int i = 0; i < 200000; ++i) ms.push_back(0.1 + (i * 7919 % 1000) * 0.001 + (i % 5000 == 0 ? 40.0 : 0.0));
  for (double m : ms) s.AddFrameTime(m);
  std::sort(ms.begin(), ms.end());
  const nlohmann::json j = s.Build(200000, 1.0, 0);
  // Half of 200,000 is rank 100,000, index 99,999; 99 % is rank 198,000, index 197,999.
  EXPECT_DOUBLE_EQ(j["frame_ms"]["p50"].get<double>(), std::round(ms[99999] * 1000) / 1000);
  EXPECT_DOUBLE_EQ(j["frame_ms"]["p99"].get<double>(), std::round(ms[197999] * 1000) / 1000);
  EXPECT_DOUBLE_EQ(j["frame_ms"]["max"].get<double>(), std::round(ms.back() * 1000) / 1000);
}
