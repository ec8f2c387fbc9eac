// A battle the program is killed in (kill -9, at a frame the test picks at random) is taken up
// again by the next run: it plays the saved frames again and goes on live. Up to the last saved
// frame its event lines are the uninterrupted battle's, byte for byte; the resumed battle's replay
// (the same file, gone on with) plays back as the resumed run wrote it; and a battle that ended is
// not offered again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "support/read_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hf::test::RunProgram;

const std::string kProgram = HF_BINARY_DIR "/hillfire";

// The battle's lines (from its scene line up to the next scene line) whose frame is at most `last`.
std::string BattleUpTo(const std::string& log, long last) {
  std::string out;
  std::istringstream in(log);
  bool inBattle = false;
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e.value("type", "") == "scene") inBattle = e.value("index", -1) == 1;
    if (inBattle && e.value("frame", 0L) <= last) out += line + "\n";
  }
  return out;
}

std::optional<hf::Replay> NewestReplay(const fs::path& data) {
  std::error_code ec;
  fs::path newest;
  for (fs::directory_iterator it(data / "replays", ec), end; !ec && it != end; it.increment(ec))
    if (newest.empty() || it->path() > newest) newest = it->path();
  if (newest.empty()) return std::nullopt;
  return hf::ParseReplay(hf::test::ReadAll(newest)).replay;
}

// Starts the program (its output thrown away) and kills it with SIGKILL once its battle's replay
// has saved `frame` frames, or lets it end. True when it was killed in the battle.
bool KillAtFrame(const std::vector<std::string>& args, const fs::path& data, long frame) {
  std::vector<std::string> text{kProgram};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : text) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kProgram.c_str(), &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (spawned != 0) return false;
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended first
    const auto r = NewestReplay(data);
    if ((r && !r->ended && r->saved >= frame) || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto r = NewestReplay(data);
  return killed && r && !r->ended;
}

TEST(Resume, ABattleKilledAtAnyFrameGoesOnFromItsLastSave) {
  hf::test::TempDir dir;
  const std::vector<std::string> game{"--headless", "--autoplay", "--battles", "1", "--seed", "8", "--tanks", "3"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = game;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const fs::path whole = dir.path() / "whole";
  fs::create_directories(whole);
  const auto full =
      RunProgram(kProgram, with({"--data-dir", whole.string(), "--events", (whole / "events").string()}), 300);
  ASSERT_EQ(full.exitCode, 0) << full.err;
  const std::string uninterrupted = hf::test::ReadAll(whole / "events");
  const auto recorded = NewestReplay(whole);
  ASSERT_TRUE(recorded && recorded->ended);

  std::mt19937 pick(24);
  std::uniform_int_distribution<long> at(30, recorded->saved - 200);
  int kills = 0;
  for (int attempt = 0; attempt < 40 && kills < 20; ++attempt) {
    const fs::path data = dir.path() / ("run" + std::to_string(attempt));
    fs::create_directories(data);
    if (!KillAtFrame(with({"--data-dir", data.string()}), data, at(pick))) continue;
    ++kills;
    const hf::Replay killed = *NewestReplay(data);
    SCOPED_TRACE("killed after frame " + std::to_string(killed.saved));
    const fs::path events = data / "events";
    const auto resumed =
        RunProgram(kProgram, with({"--resume", "--data-dir", data.string(), "--events", events.string()}), 300);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const std::string log = hf::test::ReadAll(events);
    ASSERT_NE(log.find("\"gameover\""), std::string::npos) << "the resumed battle ended";
    const long lastSaved = killed.firstFrame - 1 + killed.saved;
    EXPECT_EQ(BattleUpTo(log, lastSaved), BattleUpTo(uninterrupted, lastSaved));
    // The replay went on in the same file and now holds the whole resumed battle.
    const auto after = NewestReplay(data);
    ASSERT_TRUE(after && after->ended);
    fs::path file;
    for (const auto& e : fs::directory_iterator(data / "replays")) file = e.path();
    const fs::path again = data / "again";
    const auto replayed = RunProgram(kProgram,
                                     {"--headless", "--replay", file.string(), "--data-dir", (data / "x").string(),
                                      "--events", again.string()},
                                     300);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(hf::test::ReadAll(again), BattleUpTo(log, 1L << 40));
    if (kills == 1) {
      const auto none =
          RunProgram(kProgram, with({"--resume", "--max-frames", "30", "--data-dir", data.string()}), 120);
      EXPECT_NE(none.err.find("--resume: no battle to take up"), std::string::npos)
          << "an ended battle is not offered";
    }
  }
  EXPECT_GE(kills, 15) << "too few kills landed inside the battle";
}

}  // namespace
