/*
 * Feeds argument lists to ParseOptions inside the test process and checks the ParseOutcome that
 * comes back. A good command line fills options, and the tests read its fields; a refused one, or
 * a request for help, leaves options empty and exitCode tells the two apart. Refusals are also
 * checked through the text captured from stderr. The frame cap is worked out afterwards by
 * FrameCap, from options that parsed well and whether the run is headless.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/options.h"
#include "art/grounds.h"

using namespace hf;

namespace {
// Puts a program name in argv[0], as a real start would. The insert must come before the pointers
// are collected, because it can move the strings and leave earlier pointers dangling. Taking args
// by value gives the parser writable strings that live until the call returns.
ParseOutcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "hillfire");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(Options, ReadsEveryFlag) {
  ParseOutcome p = Parse({"--headless",
                          "--seed",
                          "7",
                          "--scene",
                          "battle",
                          "--max-frames",
                          "100",
                          "--events",
                          "e.jsonl",
                          "--log",
                          "l.txt",
                          "--verbose",
                          "--data-dir",
                          "/tmp/d",
                          "--screenshot",
                          "s.png",
                          "--screenshot-at",
                          "10,last",
                          "--screenshot-at",
                          "20",
                          "--size",
                          "1024x768",
                          "--autoplay",
                          "--map",
                          "1",
                          "--tanks",
                          "5",
                          "--battles",
                          "3",
                          "--hotseat",
                          "4"});
  ASSERT_TRUE(p.options);
  const AppOptions& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.scene, "battle");
  EXPECT_EQ(o.maxFrames, 100);
  EXPECT_EQ(o.eventsPath, "e.jsonl");
  // A repeated --screenshot-at adds to the list instead of replacing it, and "last" is stored as
  // -1. So "10,last" followed by "20" gives 10, -1, 20 in the order written.
  EXPECT_EQ(o.screenshotFrames, (std::vector<long>{10, -1, 20}));
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  EXPECT_EQ(o.map, 1);
  EXPECT_EQ(o.tanks, 5);
  EXPECT_EQ(o.battles, 3);
  EXPECT_EQ(o.hotseat, 4);
}

TEST(Options, ScreenshotWithoutFramesTakesTheLast) {
  ParseOutcome p = Parse({"--screenshot", "s.png"});
  ASSERT_TRUE(p.options);
  // Without --screenshot-at the list is not left empty: it holds the same -1 that "last" stands
  // for.
  EXPECT_EQ(p.options->screenshotFrames, (std::vector<long>{-1}));
}

// Each usage error is one line on stderr: the flag, the value it was given, and a pointer to --help.
TEST(Options, WrongFlagsAndValuesExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string said;  // what the line must hold
  };
  // Grounds are numbered from 0, so the count itself is the first number past the end; with five
  // grounds the case would be --map 5. Asking Grounds for it keeps the case right when a ground is
  // added.
  const std::string kNoSuchGround = std::to_string(Grounds::Count());
  // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit
  // seed can hold, and --hotseat 5 is one above the 4 accepted in ReadsEveryFlag. "7x" and "12x"
  // begin with a valid number, so reading only the leading digits is not enough. A lone
  // --screenshot-at is refused although 5 is a good frame, because no --screenshot goes with it.
  for (const Case& c : {Case{{"--no-such-flag"}, "--no-such-flag"},
                        Case{{"--seed", "banana"}, "--seed \"banana\""},
                        Case{{"--seed", "-5"}, "--seed \"-5\""},
                        Case{{"--seed", "18446744073709551616"}, "--seed \"18446744073709551616\""},
                        Case{{"--seed", "7x"}, "--seed \"7x\""},
                        Case{{"--size", "12x"}, "--size \"12x\""},
                        Case{{"--size", "100000x100"}, "--size \"100000x100\""},
                        Case{{"--tanks", "9"}, "--tanks \"9\""},
                        Case{{"--tanks", "0"}, "--tanks \"0\""},
                        Case{{"--max-frames", "-3"}, "--max-frames \"-3\""},
                        Case{{"--screenshot-at", "5"}, "--screenshot-at"},
                        Case{{"--screenshot", "a.png", "--screenshot-at", "x"}, "--screenshot-at \"x\""},
                        Case{{"--map", "-1"}, "--map \"-1\""},
                        Case{{"--map", kNoSuchGround}, "--map \"" + kNoSuchGround + "\""},
                        Case{{"--tap", "1,2"}, "--tap \"1,2\""},
                        Case{{"--data-dir", ""}, "--data-dir \"\""},
                        Case{{"--events", ""}, "--events \"\""},
                        Case{{"--log", ""}, "--log \"\""},
                        Case{{"--screenshot", ""}, "--screenshot \"\""},
                        Case{{"--battles", "1001"}, "--battles \"1001\""},
                        Case{{"--hotseat", "1"}, "--hotseat \"1\""},
                        Case{{"--hotseat", "5"}, "--hotseat \"5\""},
                        Case{{"--hotseat", "two"}, "--hotseat \"two\""}}) {
    // The first case has a flag and no value, so args[1] may be read only after the size check.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    ::testing::internal::CaptureStderr();
    ParseOutcome p = Parse(c.args);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.exitCode, 2);
    // Exactly one newline means the message is a finished line and that no second message follows
    // it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_NE(err.find("see --help"), std::string::npos) << err;
  }
}

TEST(Options, TheWholeSeedRangeAndOneTankAreAccepted) {
  // These are the two ends of an unsigned 64-bit seed, 0 and 2^64 - 1; the next number up is among
  // the refused values above.
  for (const char* seed : {"0", "18446744073709551615"}) {
    ParseOutcome p = Parse({"--seed", seed, "--tanks", "1"});
    ASSERT_TRUE(p.options) << seed;
    EXPECT_EQ(p.options->seed, std::stoull(seed));
    EXPECT_EQ(p.options->tanks, 1);
  }
}

TEST(Options, TapsReadAsPointAndFrame) {
  ParseOutcome p = Parse({"--tap", "640.5,360@12", "--tap", "10,20@1"});
  ASSERT_TRUE(p.options);
  ASSERT_EQ(p.options->taps.size(), 2u);
  // 640.5 has an exact float form, so comparing with == is sound here.
  EXPECT_EQ(p.options->taps[0].x, 640.5f);
  EXPECT_EQ(p.options->taps[0].y, 360.0f);
  EXPECT_EQ(p.options->taps[0].frame, 12);
  // In turn: no frame at all, frame 0 (the first one that can be tapped is 1), letters for
  // coordinates, text left over after the frame, and "nan", which common float parsers accept as a
  // number.
  for (const char* bad : {"640,360", "640,360@0", "a,b@3", "1,2@3x", "nan,2@3"}) {
    ParseOutcome q = Parse({"--tap", bad});
    EXPECT_EQ(q.exitCode, 2) << bad;
  }
}

// A headless run has an end even when a battle never does; with the pilot the end leaves room for
// every battle asked for, up to the most --battles takes (before, 1000 battles stopped after 118).
TEST(Options, HeadlessRunsStopAtACapThatGrowsWithTheBattlesAsked) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
    long cap;
  };
  // An explicit --max-frames wins with or without a window and with the pilot on. Otherwise a
  // windowed run has no cap, shown as -1, and a headless one stops at 36000 frames, ten minutes at
  // 60 a second. With the pilot the cap is 600000 for one battle, and for 1000 battles it is 1000
  // times kFramesPerAutoplayBattle.
  for (const Case& c : {Case{{}, true, 36000}, Case{{}, false, -1}, Case{{"--max-frames", "50"}, true, 50},
                        Case{{"--max-frames", "50", "--autoplay"}, false, 50}, Case{{"--autoplay"}, true, 600000},
                        Case{{"--autoplay", "--battles", "1"}, true, 600000},
                        Case{{"--autoplay", "--battles", "1000"}, true, 1000 * kFramesPerAutoplayBattle}}) {
    ParseOutcome p = Parse(c.args);
    ASSERT_TRUE(p.options);
    EXPECT_EQ(FrameCap(*p.options, c.headless), c.cap) << testing::PrintToString(c.args) << c.headless;
  }
}

TEST(Options, HelpExitsZero) {
  ParseOutcome p = Parse({"--help"});
  // Help leaves options empty just as a refusal does, so a caller must go by exitCode: 0 here, 2
  // for a usage error.
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.exitCode, 0);
}
