#pragma once
// Every shell buff of the game, declared once: what it costs, what it does to the next shot, the
// special shell it loads (with that shell's look and values), its icon, its help line, its
// button's starting count and how the computer weighs it. The tank, the buttons and their keys,
// the icons over a tank, the help panel, the computer's choice, the autoplay pilot and the event
// log all read this table, so a new shell kind is one row here plus its own component.
//
// Ids are the rows' numbers from 1 up, in order: the buttons, keys and icons take them by place.
#include <span>
#include <string>

#include "platform/render/sprite.h"

namespace hf {

class Bullet;
class GameObject;

// A kind of shell: its look and values, the scene data of its template.
struct ShellKind {
  const char* name;     // the template's name; the event log names the kind `logName`
  const char* logName;  // "Bullet", "Bomb", ...
  SpritePtr (*sprite)();
  float radius;         // the solid circle, world units
  float mass;           // of its body
  int explosionRadius;  // crater radius in ground pixels; the blast's scale is radius / 30
  int damage;           // hit points its blast takes from each tank it reaches
  // Puts the kind's own components on a shell body (a Bullet or a kind of it, and whatever sits
  // beside it) and returns the Bullet.
  Bullet* (*equip)(GameObject* shell);
};

struct ShellBuff {
  int id;
  int magicCost;
  int shots;               // the number of shells of the shot that has it (3, a fan); 0: unchanged
  const ShellKind* shell;  // the special shell it loads instead of the tank's own; null: none
  bool buttonSpendsCount;  // buying it through its button spends one of the button's count
  int startCount;          // the button's count when a battle starts
  SpritePtr (*icon)();     // on its button, over a tank that has it queued, on the help panel
  const char* helpText;    // the help panel's line about it (an id of Texts)
  // The computer draws r from [0, 1] once per aim and buys this buff when r lies in
  // (robotAbove, robotUpTo]; buying it, it lobs over an apex of `robotApex` (0: its own draw).
  float robotAbove, robotUpTo;
  float robotApex;
};

class ShellBuffs {
 public:
  // The shell a tank fires when no special shell is queued.
  static const ShellKind& Ordinary();
  // Every buff, by id.
  static std::span<const ShellBuff> All();
  // The row of buff `id`, or null: an id the table does not hold buys nothing.
  static const ShellBuff* Find(int id);
  // The row's place in All(): the buff's button, key and icon over a tank.
  static int IndexOf(int id) { return id - 1; }
  // The place of the special shell of buff `id` in a tank's `skills` (the shells of the rows that
  // load one, in order), or -1 when the buff loads none.
  static int SkillSlot(int id);
  // The rows that load a special shell, in order.
  static std::span<const ShellBuff* const> Specials();
  // Makes `body` (a shell's body, made for `kind`) a shell of that kind: its components, its name
  // and its values. Returns its Bullet, whose blast template the scene sets.
  static Bullet* Equip(const ShellKind& kind, GameObject* body);
};

}  // namespace hf
