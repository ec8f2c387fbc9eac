// The built program meeting faults of its stored settings, as a player would: each is one line on
// stderr and a notice on the screen, and the summary's best score is what the disk holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using hf::test::ProgramRun;
using hf::test::RunProgram;

const std::string kProgram = HF_BINARY_DIR "/hillfire";

class SettingsFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hf-settings-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A headless run over `data`; the summary and the notices shown come back parsed.
  struct Outcome {
    ProgramRun run;
    nlohmann::json summary;
    std::vector<std::string> notices;
    std::vector<std::string> settingsLines;  // stderr lines about the settings
  };
  Outcome Run(const fs::path& data, std::vector<std::string> args) {
    const fs::path events = dir / "events.jsonl";
    args.insert(args.begin(), {"--headless", "--data-dir", data.string(), "--events", events.string()});
    Outcome o;
    o.run = RunProgram(kProgram, args, 300);
    std::istringstream out(o.run.out);
    for (std::string line; std::getline(out, line);)
      if (!line.empty() && line[0] == '{') o.summary = nlohmann::json::parse(line);
    std::ifstream ev(events);
    for (std::string line; std::getline(ev, line);) {
      const auto e = nlohmann::json::parse(line);
      if (e["type"] == "notice") o.notices.push_back(e["text"]);
    }
    std::istringstream err(o.run.err);
    for (std::string line; std::getline(err, line);)
      if (line.rfind("hillfire: settings: ", 0) == 0) o.settingsLines.push_back(line);
    return o;
  }
  fs::path dir;
};

TEST_F(SettingsFaults, AreToldOnStderrAndOnScreenAndTheSummaryReportsWhatIsStored) {
  {  // Text the JSON reader would stop reading at its NUL byte: damaged, set aside, the best score reset.
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json", std::ios::binary) << std::string("{\"score\": 5000}\0garbage", 24);
    const Outcome o = Run(data, {"--max-frames", "30"});
    EXPECT_EQ(o.run.exitCode, 0) << o.run.err;
    EXPECT_EQ(o.summary["best_score"], 0) << o.run.out;
    ASSERT_EQ(o.settingsLines.size(), 1u) << o.run.err;
    EXPECT_NE(o.settingsLines[0].find("is damaged (not valid JSON: a NUL byte at offset 15); set aside as"),
              std::string::npos)
        << o.settingsLines[0];
    EXPECT_EQ(o.notices, std::vector<std::string>{"settings_reset"});
  }
  {  // A folder that can never be made (under a plain file, for root as for anyone): a battle's new
     // best score is not kept, so the summary says 0 and the results screen says it was not saved.
    std::ofstream(dir / "plain-file") << "x";
    const Outcome o =
        Run(dir / "plain-file" / "data", {"--autoplay", "--battles", "1", "--tanks", "2", "--seed", "3"});
    EXPECT_EQ(o.run.exitCode, 0) << o.run.err;
    ASSERT_GT(o.summary["score"].get<int>(), 0)
        << "the battle must score for the test to mean anything: " << o.run.out;
    EXPECT_EQ(o.summary["best_score"], 0) << o.run.out;
    ASSERT_EQ(o.settingsLines.size(), 1u) << o.run.err;
    EXPECT_NE(o.settingsLines[0].find("cannot write in"), std::string::npos) << o.settingsLines[0];
    EXPECT_EQ(o.notices, std::vector<std::string>{"best_not_stored"});
  }
}

}  // namespace
