#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

using namespace hf;

namespace {
ParseOutcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "hillfire");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(Options, ReadsEveryFlag) {
  ParseOutcome p = Parse({"--headless", "--seed", "7", "--scene", "battle", "--max-frames", "100", "--events",
                          "e.jsonl", "--log", "l.txt", "--verbose", "--data-dir", "/tmp/d", "--screenshot",
                          "s.png", "--screenshot-at", "10,last", "--screenshot-at", "20", "--size", "1024x768",
                          "--autoplay", "--map", "1", "--tanks", "5", "--battles", "3"});
  ASSERT_TRUE(p.options);
  const AppOptions& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.scene, "battle");
  EXPECT_EQ(o.maxFrames, 100);
  EXPECT_EQ(o.eventsPath, "e.jsonl");
  EXPECT_EQ(o.screenshotFrames, (std::vector<long>{10, -1, 20}));
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  EXPECT_EQ(o.map, 1);
  EXPECT_EQ(o.tanks, 5);
  EXPECT_EQ(o.battles, 3);
}

TEST(Options, ScreenshotWithoutFramesTakesTheLast) {
  ParseOutcome p = Parse({"--screenshot", "s.png"});
  ASSERT_TRUE(p.options);
  EXPECT_EQ(p.options->screenshotFrames, (std::vector<long>{-1}));
}

TEST(Options, WrongFlagsAndValuesExitTwo) {
  struct Case { std::vector<std::string> args; };
  for (const Case& c : {Case{{"--no-such-flag"}}, Case{{"--seed", "banana"}}, Case{{"--size", "12x"}},
                        Case{{"--size", "100000x100"}}, Case{{"--tanks", "9"}}, Case{{"--max-frames", "-3"}},
                        Case{{"--screenshot-at", "5"}}, Case{{"--screenshot", "a.png", "--screenshot-at", "x"}},
                        Case{{"--map", "-1"}}, Case{{"--tap", "1,2"}}}) {
    ParseOutcome p = Parse(c.args);
    EXPECT_FALSE(p.options) << c.args[0];
    EXPECT_EQ(p.exitCode, 2) << c.args[0];
  }
}

TEST(Options, TapsReadAsPointAndFrame) {
  ParseOutcome p = Parse({"--tap", "640.5,360@12", "--tap", "10,20@1"});
  ASSERT_TRUE(p.options);
  ASSERT_EQ(p.options->taps.size(), 2u);
  EXPECT_EQ(p.options->taps[0].x, 640.5f);
  EXPECT_EQ(p.options->taps[0].y, 360.0f);
  EXPECT_EQ(p.options->taps[0].frame, 12);
  for (const char* bad : {"640,360", "640,360@0", "a,b@3", "1,2@3x", "nan,2@3"}) {
    ParseOutcome q = Parse({"--tap", bad});
    EXPECT_EQ(q.exitCode, 2) << bad;
  }
}

TEST(Options, HelpExitsZero) {
  ParseOutcome p = Parse({"--help"});
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.exitCode, 0);
}
