#pragma once
// The player's language: chosen in the menu and kept in the stored settings under its own key
// beside the best score, as a language code; overridden for one run by the command line; and,
// until a choice is made, the system's language where the game speaks it, Chinese otherwise.
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/settings_parser.h"

namespace hf {

class LanguageChoice {
 public:
  // The stored value is a language code ("ja"). Earlier versions stored 0 (Chinese) or 1
  // (English) under the same key; those are read as the codes they meant. Anything else is no
  // language the game speaks: the file is damaged.
  static constexpr std::string_view kKey = "language";
  static SettingsRange StoredRange();

  // At start-up: the language given for this run if any (it is not stored), else the stored one,
  // else the first of the system's languages that the game speaks, else Chinese.
  static void Apply(const std::optional<std::string>& forThisRun);
  // The stored choice, when there is one the game speaks.
  static std::optional<std::string> Stored();
  // The menu's list: this language now and for later runs. A code the game does not speak
  // changes nothing.
  static void Choose(std::string_view code);
};

}  // namespace hf
