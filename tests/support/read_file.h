#pragma once
// A whole file's bytes as a string (empty when it cannot be read): event logs, replays, summaries.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hf::test {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace hf::test
