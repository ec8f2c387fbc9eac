#include <gtest/gtest.h>

#include "app/run_summary.h"
#include "platform/core/runtime.h"

using namespace hf;

TEST(RunSummary, CountsRoundsResultsAndBattlesFromTheEventLog) {
  Runtime rt;
  RunSummary s;
  s.Attach(rt.logs());
  rt.RegisterScene(1, "battle", [](Runtime&) {});
  rt.RegisterScene(2, "results", [](Runtime&) {});
  rt.LoadSceneNow(1);
  for (int i = 0; i < 4; ++i) Events::Emit("round", {{"round", i}});
  Events::Emit("gameover", {{"won", true}, {"score", 110}});
  rt.LoadSceneNow(2);
  rt.LoadSceneNow(1);
  Events::Emit("round", {{"round", 0}});
  for (double ms : {1.0, 2.0, 3.0, 10.0}) s.AddFrameTime(ms);
  nlohmann::json j = s.Build(4, 0.5, 110);
  EXPECT_EQ(j["battles"], 1);
  EXPECT_EQ(j["result"], "unfinished") << "the second battle has not ended";
  EXPECT_EQ(j["rounds"], 1);
  EXPECT_EQ(j["best_score"], 110);
  EXPECT_EQ(j["frames"], 4);
  EXPECT_EQ(j["sim_fps"], 8.0);
  EXPECT_EQ(j["frame_ms"]["p50"], 2.0);
  EXPECT_EQ(j["frame_ms"]["max"], 10.0);
}
