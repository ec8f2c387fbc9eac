#pragma once
// The battle's templates and the tank tree, with their scene values in one place.
//
// A tank's tree (local units, facing right; the tank's origin is the centre of its collider box):
//   0 Body      hull and track, 1.0 x 0.48                      (flies off when destroyed)
//   1 Gun       barrel, 0.58 long; 0 Pivot, 1 Muzzle at its ends (flies off)
//   2-4 Wheel   three road wheels                                (fly off)
//   5 Bars      a world canvas: health, energy and magic bars, an icon per shell buff
//   6 Shadow    a soft shadow under the tracks: the last of the depth-first list, so it is the
//               part that vanishes at once when the tank blows up
// Everything that flies off is on the layer "Debris", which meets only the ground and other
// debris; the bars are on "UI", which meets nothing (a bar taken off its canvas is not drawn).
#include <string>
#include <vector>

#include "art/battle_art.h"
#include "platform/core/template.h"

namespace hf {

class GameObject;
class Runtime;
class Tank;

// The shells' look and values are the buff table's (shells/shell_buffs.h).
struct BattleTemplates {
  static constexpr float kExplosionReach = 0.75f;  // trigger radius at scale 1, world units

  // Layers of the scene beside the game's four.
  static constexpr int kDebrisLayer = 12;

  TemplateRef explosion, muzzleSmoke, boomSmoke;
  TemplateRef shell;                  // the ordinary shell
  std::vector<TemplateRef> specials;  // the special shells, in the buff table's order: a tank's skills
  TemplateRef crate, plane;
  std::vector<TemplateRef> enemies, allies;              // three each
  std::vector<TemplateRef> personEnemies, personAllies;  // the same places played by people

  static BattleTemplates Make();
};

// Who a tank is: its name, its side (the layer), its colours and whether the human drives it.
struct TankIdentity {
  std::string name;
  std::string layer;  // "Player" or "Enemy"
  BattleArt::TankColors colors;
  bool human = false;  // a Player (the human) or a Robot
};

// The colours of the sides: the human's tank, its allies, the enemies.
BattleArt::TankColors HumanColors();
BattleArt::TankColors AllyColors(int i);
BattleArt::TankColors EnemyColors(int i);

// Builds the whole tree of a tank at the origin with its Player or Robot wired to its bars and
// the shell templates. Call inside a build scope (templates are); the caller positions it.
Tank* BuildTank(Runtime& rt, const TankIdentity& who, const BattleTemplates& t);

}  // namespace hf
