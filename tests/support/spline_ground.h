#pragma once
// A spline-shaped battle ground made as a battle makes it: its hills drawn from `seed`, built
// within a scene's build, then one frame (the picture, its bits, the first trace and collider).
#include <cstdint>
#include <vector>

#include "art/grounds.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "scenes/spline_grounds.h"

namespace hf::test {

// The maps of the spline-shaped grounds in the table, in order.
inline std::vector<int> SplineGroundMaps() {
  std::vector<int> out;
  for (int map = 0; map < Grounds::Count(); ++map)
    if (Grounds::IsSpline(map)) out.push_back(map);
  return out;
}

inline GameObject* BuildSplineGroundAsABattleDoes(Runtime& rt, int map, uint64_t seed) {
  rt.random().Seed(seed);
  GameObject* o = nullptr;
  {
    Runtime::BuildScope scope(rt);
    o = SplineGrounds::Build(rt, map);
  }
  rt.Frame(1.0f / 60.0f);
  return o;
}

}  // namespace hf::test
