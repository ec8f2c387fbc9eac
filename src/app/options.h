#pragma once
// The command line of the `hillfire` program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hf {

struct AppOptions {
  bool headless = false;
  uint64_t seed = 1;
  std::string scene = "0";  // a number, or the name of a scene ("menu", "battle", "gallery", ...)
  long maxFrames = -1;      // -1: not given (see FrameCap)
  std::string eventsPath;
  std::string logPath;
  bool verbose = false;
  std::string dataDir;
  std::string screenshotPath;
  std::vector<long> screenshotFrames;  // frame numbers; -1 stands for the last frame
  int width = 1280, height = 720;
  int largestTexture = 0;  // 0: as large as the renderer takes
  bool autoplay = false;
  std::optional<int> map;
  std::optional<int> tanks;             // 1 to 7
  std::optional<std::string> language;  // a language code: the texts of this run, not stored
  std::optional<int> hotseat;           // 2 to 4 people on one device
  int battles = 2;
  // Test hook: the window's frame loop on a virtual clock that draws this many times a second
  // (offscreen), so a test can play one battle as a 30, 60 or 120 Hz screen would. 0: off.
  int drawFps = 0;
  // A battle's replay to play (in a window, or headless writing the battle's event log again).
  std::string replayPath;
  // Takes up at once the battle the program was last stopped in, if there is one (as the menu's
  // resume control does).
  bool resume = false;
  // Injected taps: a press at `frame` and its release two frames later, at pixel (x, y) of the
  // frame counted from its top-left corner (as an image viewer shows a screenshot).
  struct Tap {
    float x, y;
    long frame;
  };
  std::vector<Tap> taps;
};

struct ParseOutcome {
  std::optional<AppOptions> options;  // empty: exit with `exitCode`
  int exitCode = 0;
};

// Parses argv. A wrong flag or value prints one line on stderr (the flag, the value, what it takes,
// "see --help") and gives exit code 2; --help prints the usage and gives 0.
ParseOutcome ParseOptions(int argc, char** argv);

// Frames a headless autoplay run may take for each battle asked for: far more than the longest
// battle (a few thousand frames), so only a battle that never ends meets the cap.
constexpr long kFramesPerAutoplayBattle = 300000;

// The frames a run may take, -1 for no limit: --max-frames when given; headless, 36000, or with
// the pilot kFramesPerAutoplayBattle for each battle asked for (two at least); a window runs
// until it is closed.
long FrameCap(const AppOptions& options, bool headless);

}  // namespace hf
