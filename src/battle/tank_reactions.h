#pragma once
// How the battle answers what happens to a tank: a tank's turn opens the buff buttons of the
// person who plays it, a shot moves the camera onto the shell and asks for the next round five
// seconds later, blasts and destruction on the other side score, and a turn lost without a shot
// asks for the next round itself. Bound to each tank by whatever makes it (the battle's tank
// templates); the controller and the round scheduler are looked up when the tank raises its
// event, so a tank made before them, or without them (a tool's scene), is answered all the same.
namespace hf {

class Tank;

void BindTankToBattle(Tank& tank);

}  // namespace hf
