#pragma once
// Every battle ground, declared once: its kind (a painted strip or a spline-shaped ground with new
// hills each battle), its name, and the values its pictures and hills are made from. The battle
// builds one ground per row, the menu's map and hot-seat panels lay out as many as there are,
// the command line offers them by number, and the tests go through them all; the event log and
// the menu call a ground by its place in this table.
#include <array>
#include <cstdint>
#include <span>

#include "platform/render/color.h"

namespace hf {

enum class GroundKind {
  Painted,  // a strip painted in code, its craters cut into the picture
  Spline,   // a spline-shaped ground: the map maker raises new hills every battle
};

// The top line of a painted strip (and of the menu's pictures of any ground): a middle height and
// three sines about it, in world units above the strip's centre line (its top edge is at +5).
struct GroundHills {
  float mid, amp;
  std::array<float, 3> weight, frequency, phase;
};

struct GroundColors {
  Color edge;               // the dark line along the top
  Color top, topLow;        // the top band (grass, sand crust, snow), its upper and lower colour
  Color soilHigh, soilLow;  // just under the band and deep down
  Color stone;
  Color sky;                // the camera's background behind everything
  Color skyTop, skyBottom;  // the sky picture's gradient
  Color farHill, nearHill, nearHillLow;
};

struct Ground {
  const char* name;  // its own name; the texts hold its label in each language under it
  GroundKind kind;
  bool ridge;  // a rocky ridge (a mesh mountain) in the middle of the field
  GroundHills hills;
  GroundColors colors;
  float topDepth;    // the top band's depth, battle pixels
  int stones;        // stones in the soil of the painted strip
  bool snowCaps;     // snow on the far hills' crests
  uint32_t seed;     // the strip's mottling, layers and stones
  uint32_t farSeed;  // the far and near hills' ridges
  uint32_t nearSeed;
  uint32_t fillSeed;   // a spline ground's fill tile and edges
  uint32_t ridgeSeed;  // the ridge's rock
};

class Grounds {
 public:
  static std::span<const Ground> All();
  static int Count() { return static_cast<int>(All().size()); }
  // The ground of map `map`; an index outside the table is clamped into it.
  static const Ground& Get(int map);
  static bool IsSpline(int map) { return Get(map).kind == GroundKind::Spline; }
};

}  // namespace hf
