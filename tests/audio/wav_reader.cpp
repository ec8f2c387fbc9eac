/*
 * Turns a WAV file into per-frame levels and then into stretches of sound. ReadWav loads the whole
 * file, walks its chunks, takes the layout from "fmt " and decodes the first "data" chunk, keeping
 * absolute values only. SoundSpans works on those levels, so its results are frame numbers that
 * the caller divides by the sample rate to get seconds.
 */
#include "wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace hf::test {

namespace {
// The top byte is widened before the shift because a value of 128 or more would not fit a signed
// int. Bytes 44 AC 00 00 (hex) give 44100.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Failure is reported through `error` with `ok` left false. A "data" chunk that comes before "fmt
// " fails as an unsupported format, since channels and bits are still 0.
WavTrack ReadWav(const std::string& path) {
  WavTrack t;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty and ends in the "0 bytes" error below.
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    t.error = "not a WAV file (" + std::to_string(b.size()) + " bytes)";
    return t;
  }
  int format = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* c = b.data() + pos;
    uint32_t size = U32(c + 4);
    const size_t body = pos + 8;
    if (std::memcmp(c, "fmt ", 4) == 0 && body + 16 <= b.size()) {
      format = U16(b.data() + body);
      t.channels = U16(b.data() + body + 2);
      t.sampleRate = static_cast<int>(U32(b.data() + body + 4));
      bits = U16(b.data() + body + 14);
      // 0xFFFE marks the extensible layout, where the real format code is the first two bytes of
      // the sub-format field at offset 24.
      if (format == 0xFFFE && body + 26 <= b.size()) format = U16(b.data() + body + 24);
    } else if (std::memcmp(c, "data", 4) == 0) {
      // A writer stopped before closing leaves the size unset: take the rest of the file.
      if (size == 0 || size == 0xFFFFFFFFu || body + size > b.size())
        size = static_cast<uint32_t>(b.size() - body);
      const int bytes = bits / 8;
      if (t.channels <= 0 || bytes <= 0 || (format != 1 && format != 3)) {
        t.error = "unsupported format " + std::to_string(format) + "/" + std::to_string(bits);
        return t;
      }
      const size_t frame = static_cast<size_t>(bytes) * t.channels;
      t.channelPeak.assign(static_cast<size_t>(t.channels), 0.0f);
      // A partial frame at the end is dropped: with 4-byte frames, 10 bytes give 2 frames.
      for (size_t f = 0; f + frame <= size; f += frame) {
        float loud = 0;
        for (int ch = 0; ch < t.channels; ++ch) {
          const uint8_t* s = b.data() + body + f + static_cast<size_t>(ch) * bytes;
          float v = 0;
          if (format == 3 && bits == 32) {
            std::memcpy(&v, s, 4);
          } else if (format == 1 && bits == 16) {
            v = static_cast<int16_t>(U16(s)) / 32768.0f;
          } else if (format == 1 && bits == 8) {
            // 8-bit WAV samples are unsigned, with silence at 128.
            v = (s[0] - 128) / 128.0f;
          } else if (format == 1 && bits == 32) {
            v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
          } else {
            t.error = "unsupported sample size " + std::to_string(bits);
            return t;
          }
          const float a = v < 0 ? -v : v;
          loud = std::max(loud, a);
          t.channelPeak[static_cast<size_t>(ch)] = std::max(t.channelPeak[static_cast<size_t>(ch)], a);
        }
        t.loudest.push_back(loud);
      }
      t.ok = true;
      return t;
    }
    // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
    pos = body + size + (size & 1);
  }
  t.error = "no data chunk";
  return t;
}

// With sound at frames 10, 12 and 20 and a bridge of 5, the spans are [10, 12] and [20, 20]. A
// level equal to the threshold counts as silence.
std::vector<Span> SoundSpans(const std::vector<float>& level, float threshold, size_t bridge) {
  std::vector<Span> spans;
  for (size_t i = 0; i < level.size(); ++i) {
    if (level[i] <= threshold) continue;
    if (!spans.empty() && i - spans.back().last <= bridge)
      spans.back().last = i;
    else
      spans.push_back({i, i});
  }
  return spans;
}

}  // namespace hf::test
