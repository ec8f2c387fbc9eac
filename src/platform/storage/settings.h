#pragma once
// Game-facing stored settings: integers by key, kept across runs, 0 when absent; and short texts
// (a language code), empty when absent.
// Backed by the process-wide SettingsStore (its folder is chosen by --data-dir).
#include <optional>
#include <string>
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
  static std::string GetText(std::string_view key);  // empty when absent
  static void SetText(std::string_view key, std::string_view value);
};

}  // namespace hf
