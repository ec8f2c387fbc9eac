// Every seed of the fuzz corpus and every input that ever crashed or hung a fuzz target, run
// through the same target in the ordinary suite (under its sanitizers), so an old fault cannot
// come back unnoticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySeedAndEveryFoundInputRunsCleanly) {
  const fs::path root = fs::path(HF_SOURCE_DIR) / "fuzz";
  int seeds = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = root / folder / GetParam().name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      SCOPED_TRACE(e.path().string());
      std::ifstream in(e.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
      EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
      if (std::string(folder) == "corpus") ++seeds;
    }
  }
  EXPECT_GT(seeds, 0) << "the seed corpus of " << GetParam().name << " is missing";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(Target{"terrain_png", hf::fuzz::TerrainPng},
                                           Target{"settings_file", hf::fuzz::SettingsFile},
                                           Target{"replay_file", hf::fuzz::ReplayFile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
