#pragma once
// The web page that hosts the game in the browser. The game tells it what happens (its event
// lines, each frame it shows), so that the page's "tap to start" cover, its browser test and its
// measurements can follow the game. Outside a browser these calls do nothing.
#include <nlohmann/json.hpp>

namespace hf {

class HostPage {
 public:
  // Running inside a browser page.
  static bool present();
  // Hands one event line to the page (its `onGameEvent` hook, when the page has one).
  static void Post(const nlohmann::json& event);
  // A frame has been put on the screen (the page counts them and times the first).
  static void FrameShown();
};

}  // namespace hf
