#pragma once
// --map, --tanks and --hotseat: written into the match settings as the menu would write them.
#include <optional>

namespace hf {

class Runtime;

class LaunchSettings {
 public:
  // With either value given, creates the run's DataManager now (before the first scene), so that
  // it is the one that survives, and writes the values once it has started.
  // With --hotseat, the people take the first places (sides alternate) and the rest of --tanks, if
  // given, are computer tanks.
  static void Apply(Runtime& rt, std::optional<int> map, std::optional<int> tanks,
                    std::optional<int> hotseat = std::nullopt);
};

}  // namespace hf
