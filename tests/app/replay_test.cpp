// Every battle is recorded as it is played and plays back byte for byte: the event lines of a
// battle from its replay are the ones the battle wrote, for a battle begun from the menu, one
// begun again from the results screen, a hot-seat battle, one the run starts in (no menu before
// it), all with the computer's turns sped up,
// and in the window's frame loop as well as headless. A replay that cannot be played is refused
// with one line and exit 2; the data folder keeps the newest 20.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/battle_replay.h"
#include "support/read_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hf::test::RunProgram;

const std::string kProgram = HF_BINARY_DIR "/hillfire";

// The lines of each battle in an event log: from its "scene" line for the battle scene up to the
// next "scene" line.
std::vector<std::string> Battles(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  bool inBattle = false;
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e.value("type", "") == "scene") {
      inBattle = e.value("index", -1) == 1;
      if (inBattle) out.emplace_back();
    }
    if (inBattle) out.back() += line + "\n";
  }
  return out;
}

std::vector<fs::path> Replays(const fs::path& data) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(data / "replays")) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

struct Played {
  const char* name;
  std::vector<std::string> args;
};

class RecordedBattles : public ::testing::TestWithParam<Played> {};

TEST_P(RecordedBattles, PlayBackAsTheyWereWritten) {
  hf::test::TempDir dir;
  const fs::path data = dir.path() / "data", events = dir.path() / "events.jsonl";
  std::vector<std::string> args{"--headless",  "--autoplay", "--data-dir",
                                data.string(), "--events",   events.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto run = RunProgram(kProgram, args, 300);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> battles = Battles(hf::test::ReadAll(events));
  const std::vector<fs::path> replays = Replays(data);
  ASSERT_EQ(replays.size(), battles.size());
  ASSERT_FALSE(battles.empty());
  for (size_t i = 0; i < replays.size(); ++i) {
    SCOPED_TRACE(replays[i].string());
    ASSERT_NE(battles[i].find("\"gameover\""), std::string::npos) << "each battle ended";
    for (const char* fps : {"", "30"}) {
      const fs::path again = dir.path() / ("again" + std::to_string(i) + fps + ".jsonl");
      std::vector<std::string> play{
          "--headless", "--replay",    replays[i].string(), "--data-dir", (dir.path() / "other").string(),
          "--events",   again.string()};
      if (*fps) play.insert(play.end(), {"--draw-fps", fps, "--size", "320x180"});
      const auto r = RunProgram(kProgram, play, 300);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(hf::test::ReadAll(again), battles[i]) << "battle " << i << (*fps ? " in the window's loop" : "");
    }
  }
  EXPECT_FALSE(fs::exists(dir.path() / "other" / "replays")) << "a replay played back records none";
}

INSTANTIATE_TEST_SUITE_P(
    Battles, RecordedBattles,
    ::testing::Values(Played{"MenuThenRestart", {"--battles", "2", "--seed", "4", "--tanks", "3"}},
                      Played{"Hotseat", {"--battles", "1", "--seed", "6", "--hotseat", "2", "--tanks", "3"}},
                      Played{"SplineGround", {"--battles", "1", "--seed", "9", "--tanks", "2", "--map", "3"}},
                      Played{"StraightIntoBattle",
                             {"--scene", "battle", "--battles", "1", "--seed", "12", "--tanks", "4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayRefused, ADamagedOrForeignReplayGetsOneLineAndExitTwo) {
  hf::test::TempDir dir;
  const fs::path good = fs::path(HF_SOURCE_DIR) / "fuzz/corpus/replay_file/ended.hfreplay";
  const std::string text = hf::test::ReadAll(good);
  struct Case {
    const char* name;
    std::string content;
    const char* said;
  };
  std::string flipped = text;
  flipped[flipped.find("\"d\",2,947.2") + 10] = '3';  // 947.2 becomes 947.3
  const std::vector<Case> cases{
      {"other_version",
       [&] {
         std::string t = text;
         t.replace(t.find("0.24.0"), 6, "0.1.0");
         return t;
       }(),
       "recorded by version 0.1.0"},
      {"flipped_digit", flipped, "damaged (its check does not match"},
      {"not_json", "hello\n", "damaged (a line is not JSON)"},
      {"empty", "", "damaged (it has no header line)"},
      {"frames_backwards", text.substr(0, text.find('\n') + 1) + "[5]\n[3]\n",
       "damaged (a frame number is out of range)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path f = dir.path() / (std::string(c.name) + ".hfreplay");
    std::ofstream(f, std::ios::binary) << c.content;
    const auto r =
        RunProgram(kProgram, {"--headless", "--replay", f.string(), "--data-dir", dir.path().string()}, 60);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("hillfire: --replay \"" + f.string() + "\": " + c.said), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing was played";
  }
  const auto missing = RunProgram(kProgram, {"--headless", "--replay", (dir.path() / "none").string()}, 60);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read it"), std::string::npos) << missing.err;
}

TEST(ReplayFolder, KeepsTheNewestTwenty) {
  hf::test::TempDir dir;
  for (int i = 0; i < 23; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "battle-20270101-0000%02d-000.hfreplay", i);
    std::ofstream(dir.path() / name) << "x";
  }
  std::ofstream(dir.path() / "notes.txt") << "not a replay";
  hf::BattleReplay::Prune(dir.path());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 21u);
  EXPECT_EQ(left.front(), "battle-20270101-000003-000.hfreplay") << "the three oldest went";
  EXPECT_EQ(left.back(), "notes.txt");
}

}  // namespace
