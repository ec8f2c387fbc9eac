#pragma once
// The languages the person's system asks for, most wanted first, as language codes in lower case
// ("ja", "es", "zh"), from LANGUAGE, LC_ALL, LC_MESSAGES and LANG (the order the C library reads
// them in; "C" and "POSIX" name no language). In the browser the page sets LANG and LANGUAGE from
// the browser's languages before the program starts. Regions and encodings are dropped:
// "pt_BR.UTF-8" and "pt-BR" are both "pt".
#include <string>
#include <vector>

namespace hf {

class SystemLanguage {
 public:
  static std::vector<std::string> Preferred();
  // The codes of a locale value such as LANGUAGE's "ja:en_US" or LANG's "ko_KR.UTF-8".
  static std::vector<std::string> CodesOf(const std::string& value);
};

}  // namespace hf
