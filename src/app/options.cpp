#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "art/ground_art.h"

namespace hf {

namespace {

// "1280x720" -> (1280, 720), within sane limits.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    int pw = std::stoi(s.substr(0, x), &used);
    if (used != x) return false;
    std::string rest = s.substr(x + 1);
    int ph = std::stoi(rest, &used);
    if (used != rest.size()) return false;
    if (pw < 16 || ph < 16 || pw > 8192 || ph > 8192) return false;
    w = pw;
    h = ph;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

ParseOutcome ParseOptions(int argc, char** argv) {
  CLI::App app{"Hillfire: a turn-based artillery game.", "hillfire"};
  AppOptions o;
  std::string size = "1280x720";
  std::vector<std::string> shotsAt;
  int map = -1, tanks = -1;
  std::vector<std::string> taps;

  app.add_flag("--headless", o.headless, "Run without a window or sound device, as fast as the CPU allows");
  app.add_option("--seed", o.seed, "Seed of the random numbers (same seed, same battle)");
  app.add_option("--scene", o.scene, "Scene to start: 0 menu, 1 battle, 2 results, or gallery, sandbox");
  app.add_option("--max-frames", o.maxFrames, "Stop after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--events", o.eventsPath, "Write the event log (one JSON object per line) to FILE");
  app.add_option("--log", o.logPath, "Write the debug log to FILE");
  app.add_flag("--verbose", o.verbose, "Also write the debug log to stderr");
  app.add_option("--data-dir", o.dataDir, "Folder of the stored settings (best score)");
  app.add_option("--screenshot", o.screenshotPath, "Save frames as PNG to FILE (frame numbers are added when several)");
  app.add_option("--screenshot-at", shotsAt, "Frames to save: numbers or 'last' (repeatable, or a comma list)")
      ->delimiter(',');
  app.add_option("--size", size, "Size of offscreen frames, WxH");
  app.add_flag("--autoplay", o.autoplay, "A pilot plays the human's side through injected input");
  app.add_option("--tap", taps, "Tap the screen at X,Y (pixels from the top-left) at FRAME: X,Y@FRAME (repeatable)");
  app.add_option("--map", map, "Ground of the battle: 0 grassland, 1 desert, 2 snow, 3 autumn, 4 volcano")
      ->check(CLI::Range(0, GroundArt::LookCount() - 1));
  app.add_option("--tanks", tanks, "Number of tanks in the battle, the human's included (2 to 7)")
      ->check(CLI::Range(2, 7));
  app.add_option("--battles", o.battles, "Battles the autoplay pilot plays before it goes home")
      ->check(CLI::Range(1, 1000));

  try {
    app.parse(argc, argv);
    if (!ParseSize(size, o.width, o.height))
      throw CLI::ValidationError("--size", "expected WxH between 16x16 and 8192x8192, got '" + size + "'");
    for (const std::string& s : shotsAt) {
      if (s == "last") {
        o.screenshotFrames.push_back(-1);
        continue;
      }
      size_t used = 0;
      long f = -2;
      try {
        f = std::stol(s, &used);
      } catch (...) {
      }
      if (used != s.size() || f < 0)
        throw CLI::ValidationError("--screenshot-at", "expected a frame number or 'last', got '" + s + "'");
      o.screenshotFrames.push_back(f);
    }
    for (const std::string& t : taps) {
      float x = 0, y = 0;
      long f = 0;
      char tail = 0;
      if (std::sscanf(t.c_str(), "%f,%f@%ld%c", &x, &y, &f, &tail) != 3 || f < 1 || !std::isfinite(x) ||
          !std::isfinite(y))
        throw CLI::ValidationError("--tap", "expected X,Y@FRAME with FRAME >= 1, got '" + t + "'");
      o.taps.push_back({x, y, f});
    }
    if (!o.screenshotFrames.empty() && o.screenshotPath.empty())
      throw CLI::ValidationError("--screenshot-at", "needs --screenshot FILE");
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    std::cerr << "hillfire: " << e.what() << "\n\n" << app.help();
    return {std::nullopt, 2};
  }
  if (map >= 0) o.map = map;
  if (tanks >= 0) o.tanks = tanks;
  if (!o.screenshotPath.empty() && o.screenshotFrames.empty()) o.screenshotFrames.push_back(-1);
  return {o, 0};
}

}  // namespace hf
