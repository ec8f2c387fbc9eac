#include "platform/storage/settings_parser.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

namespace hf {

namespace {

using json = nlohmann::json;

// Streams the document and keeps only a top-level object of integers. Returning false from any
// event stops the parser at once, so nothing past the first fault is read.
class FlatIntegerObject : public nlohmann::json_sax<json> {
 public:
  explicit FlatIntegerObject(SettingsText& out) : out_(out) {}

  bool null() override { return WrongValue("null"); }
  bool boolean(bool v) override { return WrongValue(v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return WrongValue(std::to_string(v));
    return Keep(static_cast<int>(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) return WrongValue(std::to_string(v));
    return Keep(static_cast<int>(v));
  }
  bool number_float(number_float_t, const string_t& text) override { return WrongValue(text); }
  bool string(string_t& v) override {
    if (v.size() > kMaxSettingText || !PrintableAscii(v)) return WrongValue("\"" + v + "\"");
    if (depth_ == 0) return NotAnObject();
    out_.values.erase(key_);  // a repeated key: the later value holds, whatever its kind
    out_.texts[key_] = v;
    return true;
  }
  bool binary(binary_t&) override { return WrongValue("binary data"); }
  bool start_object(std::size_t) override {
    if (depth_ > 0) return WrongValue("an object");
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return depth_ == 0 ? NotAnObject() : WrongValue("an array"); }
  bool end_array() override { return false; }  // never reached: every array is refused at its start
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();  // "[json.exception.parse_error.101] parse error at ..."
    if (auto end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos)
      what.erase(0, end + 2);
    out_.fault = "not valid JSON: " + SettingsExcerpt(what, 160);
    return false;
  }

 private:
  static bool PrintableAscii(const std::string& v) {
    for (unsigned char c : v)
      if (c < 0x20 || c >= 0x7f) return false;
    return true;
  }
  bool Keep(int v) {
    if (depth_ == 0) return NotAnObject();
    out_.texts.erase(key_);
    out_.values[key_] = v;  // a repeated key: the later value holds, as JSON readers commonly do
    return true;
  }
  bool WrongValue(const std::string& shown) {
    if (depth_ == 0) return NotAnObject();
    out_.fault =
        "the value of \"" + SettingsExcerpt(key_, 32) + "\" is not a 32-bit integer: " + SettingsExcerpt(shown);
    return false;
  }
  bool NotAnObject() {
    out_.fault = "not a JSON object";
    return false;
  }

  SettingsText& out_;
  int depth_ = 0;
  std::string key_;
};

}  // namespace

SettingsText ParseSettingsText(std::string_view text, std::span<const SettingsRange> ranges) {
  SettingsText out;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    out.fault = "empty";
    return out;
  }
  // The JSON reader takes a NUL byte for the end of the text and would keep what stands before it;
  // JSON has no place for one (not even inside a string), so the file is damaged.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    out.fault = "not valid JSON: a NUL byte at offset " + std::to_string(nul);
    return out;
  }
  FlatIntegerObject reader(out);
  const bool whole = json::sax_parse(text.begin(), text.end(), &reader);
  if (!whole && out.fault.empty()) out.fault = "not a JSON object";  // defensive: every stop names its fault
  if (out.ok()) {
    for (const SettingsRange& r : ranges) {
      if (auto it = out.values.find(r.key); it != out.values.end() && (it->second < r.min || it->second > r.max)) {
        out.fault = "the value of \"" + std::string(r.key) + "\" is " + std::to_string(it->second) + ", outside " +
                    std::to_string(r.min) + " to " + std::to_string(r.max);
        break;
      }
      if (auto it = out.texts.find(r.key);
          it != out.texts.end() && std::find(r.texts.begin(), r.texts.end(), it->second) == r.texts.end()) {
        out.fault = "the value of \"" + std::string(r.key) + "\" is \"" + it->second + "\", not one it may hold";
        break;
      }
    }
  }
  if (!out.ok()) {
    out.values.clear();
    out.texts.clear();
  }
  return out;
}

std::string SettingsExcerpt(std::string_view text, std::size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    // Tested before each append, so an escape may overshoot: at 47 of 48 characters a \x07 still
    // goes in whole, making 51 before the dots. Text of exactly `limit` printable characters gets
    // no dots.
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace hf
