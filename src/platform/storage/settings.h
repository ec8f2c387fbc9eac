#pragma once
// Game-facing stored settings: integers by key, kept across runs, 0 when absent.
// Backed by the process-wide SettingsStore (its folder is chosen by --data-dir).
#include <string_view>

namespace hf {

class Settings {
 public:
  static int GetInt(std::string_view key);  // 0 when absent
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
};

}  // namespace hf
