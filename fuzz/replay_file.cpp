/*
 * Parses the input as a replay and traps when the parser breaks a promise, whether in its error
 * text, its frame order or the round trip through the line writers.
 */
#include <string>
#include <string_view>

#include "app/replay_file.h"
#include "targets.h"

namespace hf::fuzz {

int ReplayFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReplayRead read = ParseReplay(text);
  // Refused: one short line, nothing read.
  if (!read.replay) {
    if (read.error.empty() || read.error.size() > 400 || read.error.find('\n') != std::string::npos)
      __builtin_trap();
    return 0;
  }
  const Replay& r = *read.replay;
  if (read.goodBytes > size) __builtin_trap();
  // What was read, written again, reads back the same.
  std::string again = ReplayHeaderLine(r);
  long last = 0;
  for (const Replay::Frame& f : r.frames) {
    // Indices start at 1 or later and rise strictly, gaps allowed: with 5 saved, frames 2 and 5
    // pass, while a second 5 or a 6 traps.
    if (f.index <= last || f.index > r.saved) __builtin_trap();
    last = f.index;
    again += ReplayFrameLine(f);
  }
  // The end line is computed from the text so far, so the header and frame lines must already be
  // in it.
  again += r.ended ? ReplayEndLine(r.saved, r.result, again) : ReplaySavedLine(r.saved);
  const ReplayRead back = ParseReplay(again);
  if (!back.replay) __builtin_trap();
  const Replay& b = *back.replay;
  // The input may run on past goodBytes, but rewritten text must be good to its last byte.
  if (b.seed != r.seed || !(b.setup == r.setup) || b.screenWidth != r.screenWidth ||
      b.screenHeight != r.screenHeight || b.startFrame != r.startFrame || b.firstFrame != r.firstFrame ||
      b.startTime != r.startTime || !(b.held == r.held) || b.frames != r.frames || b.saved != r.saved ||
      b.ended != r.ended || b.result != r.result || back.goodBytes != again.size())
    __builtin_trap();
  return 0;
}

}  // namespace hf::fuzz
