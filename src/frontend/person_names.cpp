#include "frontend/person_names.h"

#include "frontend/texts.h"

namespace hf {

std::string PersonNames::Name(int person) { return Texts::Get("person") + std::to_string(person); }

std::string PersonNames::Winners(const std::vector<int>& people) {
  if (people.empty()) return Texts::Get("computers_win");
  std::string line;
  for (size_t i = 0; i < people.size(); ++i) line += (i ? Texts::Get("and") : "") + Name(people[i]);
  return line + Texts::Get(people.size() == 1 ? "win_one" : "win_many");
}

}  // namespace hf
