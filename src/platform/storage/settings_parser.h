#pragma once
// Reads the text of a settings file: one JSON object whose values are 32-bit integers or short
// texts (at most kMaxSettingText bytes of printable ASCII, such as a language code).
//
// The text comes from the disk and may be anything (cut off, edited by hand, another program's
// file, a value nested thousands of levels deep, a number too large for any type). The reader is a
// streaming one that stops at the first thing that is not a flat object of integers, so it never
// builds, copies or prints a nested value, and every fault comes back as a short reason instead of
// an exception.
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace hf {

inline constexpr std::size_t kMaxSettingText = 64;

struct SettingsText {
  std::map<std::string, int, std::less<>> values;
  std::map<std::string, std::string, std::less<>> texts;  // the keys whose values are texts
  std::string fault;  // empty when the text is a good settings file; else one short line
  bool ok() const { return fault.empty(); }
};

// The values a key may hold, when the game gives it fewer than every 32-bit integer (a best score
// is never negative, a language is one of those the game speaks): integers from min to max, and
// the texts listed (none when the key holds integers only). A file that holds anything else under
// the key is damaged like any other.
struct SettingsRange {
  std::string_view key;
  int min, max;
  std::span<const std::string_view> texts{};
};

SettingsText ParseSettingsText(std::string_view text, std::span<const SettingsRange> ranges = {});

// `text` made safe and short for a log line: printable ASCII kept, other bytes as \xNN, cut to
// about `limit` characters with "..." after.
std::string SettingsExcerpt(std::string_view text, std::size_t limit = 48);

}  // namespace hf
