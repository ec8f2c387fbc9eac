#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/settings_parser.h"
#include "targets.h"

namespace hf::fuzz {

namespace {

// What the store should make of `text`, by the JSON library's own parser: the values of a flat
// object of 32-bit integers and short texts, or nothing (any other text is a damaged file).
struct Expected {
  std::map<std::string, int, std::less<>> values;
  std::map<std::string, std::string, std::less<>> texts;
  std::size_t size() const { return values.size() + texts.size(); }
};

bool ShortText(const std::string& v) {
  if (v.size() > kMaxSettingText) return false;
  for (unsigned char c : v)
    if (c < 0x20 || c >= 0x7f) return false;
  return true;
}

std::optional<Expected> ByTheLibrary(std::string_view text) {
  // The library stops at a NUL byte as at the end of the text; JSON has no place for one.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  Expected out;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())) {
      out.values[key] = v.get<int>();
    } else if (v.is_number_integer() && !v.is_number_unsigned() &&
               v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      out.values[key] = v.get<int>();
    } else if (v.is_string() && ShortText(v.get<std::string>())) {
      out.texts[key] = v.get<std::string>();
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The keys of the text's top-level object, repeats included.
std::size_t KeysAtTheTop(std::string_view text) {
  struct Counter : nlohmann::json_sax<nlohmann::json> {
    std::size_t keys = 0;
    int depth = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth, true; }
    bool key(string_t&) override { return keys += depth == 1, true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
      return false;
    }
  } counter;
  nlohmann::json::sax_parse(text, &counter);
  return counter.keys;
}

}  // namespace

int SettingsFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsText t = ParseSettingsText(text);
  // A fault is one short line; good text gives values and no fault.
  if (!t.ok() &&
      (t.fault.size() > 300 || t.fault.find('\n') != std::string::npos || !t.values.empty() || !t.texts.empty()))
    __builtin_trap();
  // The library's tree parser recurses into nested values, so only short texts go to it.
  if (size <= 4096) {
    const auto expected = ByTheLibrary(text);
    // What the store keeps, the library reads the same way.
    if (t.ok() && (!expected || expected->values != t.values || expected->texts != t.texts)) __builtin_trap();
    // What the library finds good, the store keeps, unless a repeated key hid a bad earlier value
    // from the library (the store refuses every bad value it meets).
    if (!t.ok() && expected && KeysAtTheTop(text) == expected->size()) __builtin_trap();
  }
  return 0;
}

}  // namespace hf::fuzz
