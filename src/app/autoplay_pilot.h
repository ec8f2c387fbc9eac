#pragma once
// The autoplay pilot: plays the human's side the way a person would, only through injected
// input: the joystick, a drag on the right half of the screen for the gun, taps on the buff
// buttons, and holding and releasing the fire button. It reads the game's state freely (whose
// turn it is, the tank's gun and power, where the controls are on screen) but changes nothing
// except through input.
//
// It aims like a computer tank: at the nearest enemy, on a lob whose apex lies 3 to 7 units above
// the higher of muzzle and target; it lays the gun until the barrel is within a small angle of
// the launch direction, holds the fire button until the power reaches the launch speed, and now
// and then buys a shell buff. It turns the fast control on at the first computer turn of each
// battle, as a player in a hurry would.
//
// Between battles it works the screens by the names of their controls: on the menu "StartButton"
// and then "MapButton<map>" (the ground the match settings hold, else the first); on the results
// screen "RestartButton" while battles remain, and "HomeButton" once they are all played. It is
// finished back at the menu after the set number of battles, or where the last battle left it
// when there is no results screen or menu to go on to.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace hf {

class Runtime;

class AutoplayPilot {
 public:
  // Create before the first scene is loaded; it acts from the end of every frame on. Its choices
  // (apex, driving, buffs) come from an engine of its own seeded by the run's seed, so every
  // seed plays the human's side differently from the first turn on, and repeats.
  AutoplayPilot(Runtime& rt, int battles, std::uint64_t seed = 1);
  ~AutoplayPilot();
  AutoplayPilot(const AutoplayPilot&) = delete;
  AutoplayPilot& operator=(const AutoplayPilot&) = delete;

  bool finished() const;
  // Whether it turns the fast control on at the first computer turn of each battle (it does unless
  // told otherwise; a test that compares speeds keeps it off).
  void SetSpeedsUpComputerTurns(bool on);
  // Adds "autoplay": {battles, shots, buffs, turns} to the run's summary line.
  void AddToSummary(nlohmann::json& line) const;

  struct State;  // shared with the frame hook and the event listener

 private:
  std::shared_ptr<State> state_;
};

}  // namespace hf
