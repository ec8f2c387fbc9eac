#pragma once
// The player's language: kept in the stored settings under its own key beside the best score,
// chosen in the menu, and overridden for one run by the command line.
#include <optional>
#include <string_view>

#include "frontend/texts.h"
#include "platform/storage/settings_parser.h"

namespace hf {

class LanguageChoice {
 public:
  static constexpr std::string_view kKey = "language";  // 0 Chinese, 1 English
  // Any other stored value is no language the game speaks: the file is damaged.
  static constexpr SettingsRange kStoredRange{kKey, 0, 1};

  // At start-up: the language given for this run if any (it is not stored), else the stored one.
  static void Apply(std::optional<Language> forThisRun);
  static Language Stored();
  // The menu's control: the other language, for now and for later runs.
  static void Switch();
  // "zh" or "en"; anything else is no language.
  static std::optional<Language> FromCode(std::string_view code);
};

}  // namespace hf
