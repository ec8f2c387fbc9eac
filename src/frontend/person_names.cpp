#include "frontend/person_names.h"

#include "frontend/texts.h"

namespace hf {

std::string PersonNames::Name(int person) { return Texts::Get("person") + std::to_string(person); }

std::string PersonNames::Winners(const std::vector<int>& people) {
  if (people.empty()) return Texts::Get("computers_win");
  if (people.size() == 1) return Name(people[0]) + Texts::Get("win_one");
  // Several: the word once and the numbers after it, short enough for a banner.
  std::string line = Texts::Get("persons");
  for (size_t i = 0; i < people.size(); ++i) {
    if (i) line += Texts::Get(i + 1 == people.size() ? "and" : "list_sep");
    line += std::to_string(people[i]);
  }
  return line + Texts::Get("win_many");
}

}  // namespace hf
