#include "platform/core/system_language.h"

#include <algorithm>
#include <cstdlib>

namespace hf {

namespace {

void AddOnce(std::vector<std::string>& out, const std::string& code) {
  if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
}

}  // namespace

std::vector<std::string> SystemLanguage::CodesOf(const std::string& value) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t end = std::min(value.find_first_of(":,", start), value.size());
    std::string item = value.substr(start, end - start);
    // The language part: up to a region ("_", "-"), an encoding (".") or a modifier ("@").
    item = item.substr(0, item.find_first_of("_-.@"));
    std::transform(item.begin(), item.end(), item.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const bool letters =
        !item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (letters && item != "c" && item != "posix") AddOnce(out, item);
    start = end + 1;
  }
  return out;
}

std::vector<std::string> SystemLanguage::Preferred() {
  std::vector<std::string> out;
  // LANGUAGE is a list, and counts only when the locale names a language (not "C"), as the C
  // library has it.
  const char* all = std::getenv("LC_ALL");
  const char* messages = std::getenv("LC_MESSAGES");
  const char* lang = std::getenv("LANG");
  const char* locale = all && *all ? all : messages && *messages ? messages : lang;
  const std::vector<std::string> fromLocale = locale ? CodesOf(locale) : std::vector<std::string>();
  if (const char* language = std::getenv("LANGUAGE"); language && *language && !fromLocale.empty())
    for (const std::string& c : CodesOf(language)) AddOnce(out, c);
  for (const std::string& c : fromLocale) AddOnce(out, c);
  return out;
}

}  // namespace hf
