/*
 * Settles which language Texts uses: Apply tries its sources in a fixed order, while Choose is the
 * one path here that writes the setting. Stored reads both text codes and the older numbers.
 */
#include "frontend/language_choice.h"

#include <array>

#include "frontend/texts.h"
#include "platform/core/system_language.h"
#include "platform/storage/settings.h"

namespace hf {

namespace {

// What the first versions stored: 0 Chinese, 1 English.
constexpr std::string_view kOldCodes[] = {"zh", "en"};

}  // namespace

SettingsRange LanguageChoice::StoredRange() {
  static const std::array<std::string_view, Texts::kLanguages> codes = [] {
    std::array<std::string_view, Texts::kLanguages> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = Texts::Languages()[i].code;
    return c;
  }();
  // The upper bound is the last index of kOldCodes, so the numbers 0 and 1 are in range.
  return {kKey, 0, static_cast<int>(std::size(kOldCodes)) - 1, codes};
}

std::optional<std::string> LanguageChoice::Stored() {
  if (!Settings::HasKey(kKey)) return std::nullopt;
  const std::string code = Settings::GetText(kKey);
  // Non-empty text settles it: an unknown code gives nullopt without trying the number. With empty
  // text, 1 gives "en" and 2 gives nullopt.
  if (!code.empty()) return Texts::Find(code) ? std::optional<std::string>(code) : std::nullopt;
  const int old = Settings::GetInt(kKey);
  if (old >= 0 && static_cast<size_t>(old) < std::size(kOldCodes))
    return std::string(kOldCodes[static_cast<size_t>(old)]);
  return std::nullopt;
}

void LanguageChoice::Apply(const std::optional<std::string>& forThisRun) {
  if (forThisRun && Texts::SetCurrent(*forThisRun)) return;
  if (const auto stored = Stored()) {
    Texts::SetCurrent(*stored);
    return;
  }
  for (const std::string& code : SystemLanguage::Preferred())
    if (Texts::SetCurrent(code)) return;
  Texts::SetCurrent(Texts::kDefault);
}

void LanguageChoice::Choose(std::string_view code) {
  // SetCurrent doubles as the check, so a refused code is never stored.
  if (!Texts::SetCurrent(code)) return;
  Settings::SetText(kKey, code);
}

}  // namespace hf
