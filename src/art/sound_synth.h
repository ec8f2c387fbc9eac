#pragma once
// Synthesises sounds into a mono buffer: tones, frequency sweeps, filtered noise, envelopes and
// mixing, then hands the result over as an audio clip.
//
// Times are seconds from the start of the buffer. A note is held for `held` seconds and then
// rings out for its envelope's release; anything past the end is dropped, or, for a looping
// buffer, wraps round to the start, so a loop has no seam.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hf {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay to the sustain level while held, then release to silence (seconds; sustain 0..1).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.08f;
  float sustain = 0.7f;
  float release = 0.08f;
  // The gain `t` seconds after the note starts, for a note held `held` seconds.
  float At(float t, float held) const;
  float length(float held) const { return held + release; }
};

// How a note sounds.
struct Voice {
  Waveform wave = Waveform::Sine;
  float gain = 0.5f;
  Envelope env;
  float vibratoHz = 0;     // pitch wobble rate
  float vibratoCents = 0;  // and depth
  float detuneCents = 0;   // > 0: a second oscillator this far sharp, for a fuller sound
  float brightness = 1;    // 0..1: 1 the raw wave, lower rolls off the top (one-pole low-pass)
};

class SoundSynth {
 public:
  static constexpr int kDefaultRate = 44100;

  // A silent buffer of `seconds`; `loops`: writes past the end wrap round to the start.
  explicit SoundSynth(float seconds, int sampleRate = kDefaultRate, bool loops = false);
  // Exactly `samples` long.
  SoundSynth(size_t samples, int sampleRate, bool loops);

  int sampleRate() const { return rate_; }
  size_t size() const { return s_.size(); }
  float seconds() const { return static_cast<float>(s_.size()) / rate_; }
  bool loops() const { return loops_; }
  std::vector<float>& samples() { return s_; }
  const std::vector<float>& samples() const { return s_; }

  static float NoteHz(float midiNote);  // 69 = A4 = 440 Hz

  void Tone(float start, float held, float hz, const Voice& v);
  // A sweep from `hz0` to `hz1` (exponential, as the ear hears pitch) over the note's whole length.
  void Chirp(float start, float held, float hz0, float hz1, const Voice& v);
  // White noise through a band from `lowHz` to `highHz` (0: open on that side); the top of the band
  // slides to `highHzEnd` over the note when that is above 0 (a closing or opening filter).
  void Noise(float start, float held, float gain, const Envelope& env, uint32_t seed, float lowHz, float highHz,
             float highHzEnd = 0);
  // Adds `other` (same rate) starting at `start`, scaled by `gain`.
  void Mix(const SoundSynth& other, float start, float gain = 1);

  // Whole-buffer effects. On a looping buffer the filters run on through the seam.
  void LowPass(float hz);
  void HighPass(float hz);
  // Amplitude wobble: gain goes between 1 - depth and 1 at `hz`.
  void Tremolo(float hz, float depth);
  // Gain slope from `g0` at `t0` to `g1` at `t1` (outside the span: the nearer end's gain).
  void Fade(float t0, float g0, float t1, float g1);
  // Soft saturation (keeps peaks below 1 and adds warmth); `drive` 1 is gentle.
  void Saturate(float drive);
  float Peak() const;
  // Scales so the loudest sample is `peak` (a silent buffer stays silent).
  void Normalize(float peak);

  AudioClipPtr ToClip(std::string name) const;

 private:
  void Add(long i, float v);
  long Index(float t) const;
  long Wrap(long i) const;  // into 0..size-1 (looping buffers)

  int rate_;
  bool loops_;
  std::vector<float> s_;
};

}  // namespace hf
