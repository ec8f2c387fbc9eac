// The same battle seen on a 30, 60 or 120 Hz screen: the window's frame loop (here on a virtual
// clock, drawing offscreen) runs the same 1/60 s frames as a headless run, so the event log is
// the same byte for byte, with the computer's turns sped up (the pilot turns the fast control on).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/read_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FrameRate, ThirtySixtyAndOneHundredTwentyDrawsASecondPlayTheSameBattle) {
  hf::test::TempDir dir;
  std::vector<std::string> logs;
  for (const char* fps : {"", "30", "60", "120"}) {
    const fs::path events = dir.path() / (std::string("events") + fps + ".jsonl");
    std::vector<std::string> args{"--headless", "--autoplay",
                                  "--battles",  "1",
                                  "--seed",     "3",
                                  "--tanks",    "2",
                                  "--size",     "320x180",
                                  "--data-dir", (dir.path() / (std::string("data") + fps)).string(),
                                  "--events",   events.string()};
    if (*fps) args.insert(args.end(), {"--draw-fps", fps});
    const auto run = hf::test::RunProgram(HF_BINARY_DIR "/hillfire", args, 300);
    ASSERT_EQ(run.exitCode, 0) << fps << ": " << run.err;
    EXPECT_NE(run.out.find("\"battles\":1"), std::string::npos) << run.out;
    logs.push_back(hf::test::ReadAll(events));
    ASSERT_NE(logs.back().find("\"gameover\""), std::string::npos) << "the battle ended";
  }
  for (size_t i = 1; i < logs.size(); ++i) EXPECT_EQ(logs[i], logs[0]) << "draw rate #" << i;
}

}  // namespace

namespace {

// The ground's picture, bits and collider are worked out on several threads; the battle on a
// spline ground comes out the same with one.
TEST(Threads, OneThreadOrSeveralPlayTheSameBattle) {
  hf::test::TempDir dir;
  std::vector<std::string> logs;
  for (const char* threads : {"1", ""}) {
    const fs::path events = dir.path() / (std::string("events") + threads + ".jsonl");
    if (*threads)
      ::setenv("HF_THREADS", threads, 1);
    else
      ::unsetenv("HF_THREADS");
    const auto run = hf::test::RunProgram(HF_BINARY_DIR "/hillfire",
                                          {"--headless", "--autoplay", "--battles", "1", "--seed", "11", "--tanks",
                                           "3", "--map", "4", "--data-dir", (dir.path() / "data").string(),
                                           "--events", events.string()},
                                          300);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    logs.push_back(hf::test::ReadAll(events));
  }
  ::unsetenv("HF_THREADS");
  ASSERT_NE(logs[0].find("\"gameover\""), std::string::npos);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
