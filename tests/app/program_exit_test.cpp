// The built program, run as a user would: lost output is a failed run, and a damaged settings file
// never stops the game from starting, one run after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using hf::test::ProgramRun;
using hf::test::RunProgram;

// HF_BINARY_DIR has to be a string literal, since it is joined to the suffix at compile time.
const std::string kProgram = HF_BINARY_DIR "/hillfire";

// Gives each test its own temporary folder and runs the program headless with its data kept under
// it. Runs within one test share that data folder, so a later run sees what an earlier one left
// behind.
class ProgramExit : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's in place, so the pattern must be a writable
    // string, and dir is taken from it only after the call succeeds.
    std::string pattern = (fs::temp_directory_path() / "hf-exit-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  ProgramRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string()});
    return RunProgram(kProgram, args, 120);
  }
  fs::path dir;
};

// Each start paints the game's art for seconds, so one run carries every kind of lost output.
TEST_F(ProgramExit, OutputThatCannotBeWrittenFailsTheRunWithAClearLine) {
  // On Linux /dev/full opens normally and fails each write with "No space left on device", so
  // these errors arise while writing, not on opening. All three outputs fail in one run, and each
  // must still be reported.
  const ProgramRun r = Run({"--events", "/dev/full", "--log", "/dev/full", "--screenshot", "/dev/full", "--scene",
                            "battle", "--max-frames", "60"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  for (const char* said : {"hillfire: cannot write the event log '/dev/full': No space left on device\n",
                           "hillfire: cannot write the debug log '/dev/full': No space left on device\n",
                           "hillfire: 1 screenshot(s) could not be saved\n"})
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"frames\":60"), std::string::npos) << "the summary line is still printed: " << r.out;
}

// Refused before the game's art is painted, so each case ends at once: one line naming the fault.
TEST_F(ProgramExit, AnUnknownSceneOrAnOutputThatCannotBeOpenedEndsTheRunAtOnce) {
  // The parent folder exists but this one is never created, so opening a file inside it fails.
  const std::string missing = (dir / "no-such-folder").string();
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string line;
  } cases[] = {
      {{"--scene", "99999999999"}, 2, "hillfire: --scene \"99999999999\": no such scene; see --help\n"},
      {{"--scene", "7"}, 2, "hillfire: --scene \"7\": no such scene; see --help\n"},
      {{"--events", missing + "/e.jsonl"},
       1,
       "hillfire: cannot write the event log '" + missing + "/e.jsonl': No such file or directory\n"},
      {{"--log", missing + "/l.txt"},
       1,
       "hillfire: cannot write the log file '" + missing + "/l.txt': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProgramRun r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // The whole of stderr is compared, so an extra warning would fail the case too. Exit code 2
    // marks a bad argument, 1 an output that cannot be opened.
    EXPECT_EQ(r.err, c.line);
    EXPECT_EQ(r.out, "");
  }
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct DamagedFile {
  const char* name;
  std::string text;
};

// ProgramExit is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class DamagedSettingsAtStart : public ProgramExit, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSettingsAtStart, StartTheGameTwiceInARowAndAreSetAside) {
  {
    const std::string& damaged = GetParam().text;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << damaged;
    // Both runs use the same folder and the damaged file is written only once, so the second run
    // starts from whatever the first left.
    for (int run = 0; run < 2; ++run) {
      const ProgramRun r = Run({"--max-frames", "30"});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_NE(r.out.find("\"best_score\":0"), std::string::npos) << r.out;
    }
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(dir / "data")) aside.push_back(e.path().filename().string());
    // One entry after two runs means the second set nothing more aside and no new settings.json
    // was written.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].rfind("settings.json.damaged-", 0), 0u) << aside[0];
  }
}

// Both texts are well-formed JSON that is hard to load: 1e400 is beyond the largest double, about
// 1.8e308, and 50000 nested arrays can exhaust the stack of a parser that recurses per level.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsAtStart,
                         ::testing::Values(DamagedFile{"NumberBeyondDouble", "{\"score\": 1e400}"},
                                           DamagedFile{"NestedFiftyThousandDeep",
                                                       "{\"score\": " + std::string(50000, '[') +
                                                           std::string(50000, ']') + "}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
