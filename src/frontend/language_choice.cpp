/*
 * Converts the language between its stored number, its command-line code and the one Texts is
 * using.
 */
#include "frontend/language_choice.h"

#include "platform/storage/settings.h"

namespace hf {

// Any number but 1, or none stored, means Chinese.
Language LanguageChoice::Stored() { return Settings::GetInt(kKey) == 1 ? Language::English : Language::Chinese; }

void LanguageChoice::Apply(std::optional<Language> forThisRun) {
  Texts::SetCurrent(forThisRun ? *forThisRun : Stored());
}

void LanguageChoice::Switch() {
  // Flips the language in use, not the stored one: after a one-run English override, Chinese is
  // stored.
  const Language next = Texts::Current() == Language::English ? Language::Chinese : Language::English;
  Texts::SetCurrent(next);
  Settings::SetInt(kKey, next == Language::English ? 1 : 0);
}

std::optional<Language> LanguageChoice::FromCode(std::string_view code) {
  if (code == "zh") return Language::Chinese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

}  // namespace hf
