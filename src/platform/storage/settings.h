#pragma once
// Game-facing stored settings: integers by key, kept across runs, 0 when absent.
// Backed by the process-wide SettingsStore (its folder is chosen by --data-dir).
#include <optional>
#include <string_view>

#include "platform/storage/settings_notice.h"

namespace hf {

class Settings {
 public:
  static int GetInt(std::string_view key);  // 0 when absent
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  // The latest fault of the stored settings the player has not been told about (once).
  static std::optional<SettingsNotice> TakeNotice();
};

}  // namespace hf
