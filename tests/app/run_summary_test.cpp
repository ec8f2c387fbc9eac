#include <gtest/gtest.h>

#include "app/run_summary.h"
#include "frontend/scene_names.h"
#include "platform/core/runtime.h"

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
  EXPECT_EQ(j["battles"], 1);
  EXPECT_EQ(j["result"], "unfinished") << "the second battle has not ended";
  EXPECT_EQ(j["rounds"], 1);
  EXPECT_EQ(j["best_score"], 110);
  EXPECT_EQ(j["frames"], 4);
  EXPECT_EQ(j["sim_fps"], 8.0);
  EXPECT_EQ(j["frame_ms"]["p50"], 2.0);
  EXPECT_EQ(j["frame_ms"]["max"], 10.0);
}
