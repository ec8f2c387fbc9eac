#pragma once
// Reads back the WAV file that OpenAL Soft's file-writing backend leaves, as one mono track
// (the loudest channel per frame), so tests can see what reached the output.
#include <cstdint>
#include <string>
#include <vector>

namespace hf::test {

struct WavTrack {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> loudest;      // per frame: the largest absolute value over the channels
  std::vector<float> channelPeak;  // per channel: the largest absolute value
  bool ok = false;
  std::string error;
};

WavTrack ReadWav(const std::string& path);

// Spans of sound: runs of frames whose level exceeds `threshold`, gaps shorter than `bridge`
// frames joined. Each span is [first, last] frame.
struct Span {
  size_t first = 0, last = 0;
  size_t frames() const { return last - first + 1; }
};
std::vector<Span> SoundSpans(const std::vector<float>& level, float threshold, size_t bridge);

}  // namespace hf::test
