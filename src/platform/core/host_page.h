#pragma once
// The web page that hosts the game in the browser. The game tells it what happens (its event
// lines, each frame it shows), so that the page's "tap to start" cover, its browser test and its
// measurements can follow the game. Outside a browser these calls do nothing.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace hf {

class HostPage {
 public:
  // Running inside a browser page.
  static bool present();
  // Hands one event line to the page (its `onGameEvent` hook, when the page has one).
  static void Post(const nlohmann::json& event);
  // A frame has been put on the screen (the page counts them and times the first).
  static void FrameShown();
  // The page holds the game: it is hidden, or a phone shows it upright behind the "turn your
  // phone" cover. No game frame runs then, so nothing happens unseen; the battle goes on where it
  // stood when the page is shown again.
  static bool holding();

  // Where a named on-screen control is, in screen pixels from the bottom-left, as the interface
  // laid it out in the last frame; nothing when no such control is shown. The page's test asks
  // for it by name so that it touches the control where a player would, wherever the layout puts it.
  struct ControlBox {
    float x = 0, y = 0, width = 0, height = 0;
  };
  using ControlFinder = std::function<std::optional<ControlBox>(const std::string& name)>;
  static void SetControlFinder(ControlFinder finder);
};

}  // namespace hf
