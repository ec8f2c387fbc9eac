// hillfire-rules: checks battles' event logs against the rules a battle keeps.
//   hillfire-rules EVENTS.jsonl...
// Prints one line per broken rule, "FILE:LINE: RULE: what was seen", and exits 1 when any rule is
// broken, 0 when every rule holds in every file. A file that cannot be read, or lines that are
// not JSON objects, get one line on stderr each and exit 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "battle_rules/battle_rules.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(argc < 2 ? stderr : stdout, "usage: hillfire-rules EVENTS.jsonl...\n");
    return argc < 2 ? 2 : 0;
  }
  bool broken = false, unreadable = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    std::ifstream in(name);
    if (!in) {
      std::fprintf(stderr, "hillfire-rules: cannot read '%s'\n", name.c_str());
      unreadable = true;
      continue;
    }
    const hf::battle_rules::Report report = hf::battle_rules::Check(in);
    if (in.bad()) {
      std::fprintf(stderr, "hillfire-rules: read error in '%s'\n", name.c_str());
      unreadable = true;
    }
    if (!report.malformed.empty()) {
      std::fprintf(stderr, "hillfire-rules: %s: %zu lines are not JSON objects (first: line %ld)\n", name.c_str(),
                   report.malformed.size(), report.malformed.front());
      unreadable = true;
    }
    for (const auto& b : report.breaches) {
      std::cout << name << ':' << b.line << ": " << b.rule << ": " << b.detail << '\n';
      broken = true;
    }
  }
  std::cout.flush();
  if (unreadable) return 2;
  return broken ? 1 : 0;
}
