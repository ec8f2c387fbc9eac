#pragma once
// A battle's replay as a file: what it takes to play the same battle again, bit for bit. A battle
// is its seed, its set-up and the input of each of its frames (every frame is 1/60 s on every
// screen), so that is what the file holds, input only for the frames where some arrived.
//
// Text, one JSON value a line, so a running battle's replay can be appended to as it goes and a
// program killed in the middle loses only its last line:
//   {"replay":"hillfire","format":1,"version":"0.24.0","seed":...,"setup":{...},"screen":[w,h],
//    "start":{"frame":N,"first":F,"time":T},"held":{"pointers":[[id,x,y]...],"keys":[...],"mouse":[x,y]}}
//   [k,["d",id,x,y],["m",id,x,y],["u",id],["k",key],["K",key],["s",w,h]]   input of frame k
//   {"saved":k}                       everything up to frame k is in the lines above
//   {"end":n,"result":"won","check":"<FNV-1a of every byte above, hex>"}   the battle ended
// Frame 1 is the battle's first; N and T are the run's frame count and game time when the battle
// scene was built, and F the frame count of its first frame (N + 1 when it was built at the end
// of a frame, N when before the run's first), so the replayed event lines carry the same frame
// numbers and times.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_system.h"

namespace hf {

// The game's version; a replay plays only in the version that recorded it.
const char* GameVersion();

// What a battle is set up with (the match settings and the language of its texts).
struct BattleSetup {
  int map = 0;
  int tanks = 4;
  int hotseatPeople = 0;
  std::array<int, 4> hotseatSides{0, 1, 0, 1};
  int hotseatComputers = 0;
  std::string language = "zh";
  bool operator==(const BattleSetup&) const = default;
};

struct Replay {
  static constexpr int kFormat = 1;
  std::string version;
  uint64_t seed = 0;  // the battle's random seed
  BattleSetup setup;
  int screenWidth = 1280, screenHeight = 720;
  long startFrame = 0;
  long firstFrame = 1;
  double startTime = 0;
  HeldInput held;
  struct Frame {
    long index = 0;  // 1 is the battle's first frame
    std::vector<InputEvent> events;
    bool operator==(const Frame&) const = default;
  };
  std::vector<Frame> frames;  // only frames with input, in order
  long saved = 0;             // frames whose input is all here
  bool ended = false;         // the battle ended after `saved` frames
  std::string result;         // "won", "lost" or "left" once ended
};

// The lines of the file, each with its '\n'.
std::string ReplayHeaderLine(const Replay& r);
std::string ReplayFrameLine(const Replay::Frame& f);
std::string ReplaySavedLine(long frame);
// `above` is every byte of the file before this line.
std::string ReplayEndLine(long frames, std::string_view result, std::string_view above);

struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;     // one line, when there is no replay
  size_t goodBytes = 0;  // the file up to its last "saved" or "end" line: where a resumed battle appends
};
// Reads a replay recorded by `version`. A last line cut short (a program killed while writing it)
// is left out, as are frames after the last "saved" line; anything else out of place makes the
// whole file damaged.
ReplayRead ParseReplay(std::string_view text, std::string_view version = GameVersion());

}  // namespace hf
