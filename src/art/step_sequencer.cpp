/*
 * Builds one bar of music from repeating step patterns. Tracks and drum patterns are stored first;
 * rendering then walks the step grid for each, mixing notes and hits into a single looping buffer.
 * Both take their start times from the same sample-rounded grid, so they stay aligned. Rendering
 * is const, so it can be repeated or follow further additions.
 */
#include "art/step_sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace hf {

// The lower bounds of 1 keep tempo, step count and rate usable as divisors later on.
StepSequencer::StepSequencer(float bpm, int beats, int stepsPerBeat, int sampleRate)
    : bpm_(std::max(bpm, 1.0f)),
      beats_(std::max(beats, 1)),
      stepsPerBeat_(std::max(stepsPerBeat, 1)),
      rate_(std::max(sampleRate, 1)) {}

size_t StepSequencer::samples() const {
  return static_cast<size_t>(std::llround(static_cast<double>(beats_) * 60.0 / bpm_ * rate_));
}

float StepSequencer::StepStart(int step) const {
  // Steps land on whole samples spread over the exact bar, so the grid closes up at the seam.
  const double n = static_cast<double>(samples());
  // At 120 bpm, 4 beats of 4 steps and 44100 Hz, the bar has 88200 samples; step 1 falls at 5512.5
  // and rounds to 5513. Rounding each start from the bar's beginning keeps the error from adding
  // up.
  return static_cast<float>(std::round(n * step / totalSteps()) / rate_);
}

void StepSequencer::AddTrack(const Voice& voice, std::vector<int> steps, float gate, int transpose) {
  // An empty pattern would make the modulo by its length in Render divide by zero.
  if (steps.empty()) return;
  tracks_.push_back({voice, std::move(steps), std::clamp(gate, 0.05f, 1.0f), transpose});
}

void StepSequencer::AddDrums(Drum drum, std::string pattern, float gain) {
  if (pattern.empty()) return;
  drums_.push_back({drum, std::move(pattern), gain});
}

SoundSynth StepSequencer::Render() const {
  SoundSynth bar(samples(), rate_, true);
  const int total = totalSteps();
  const float step = stepSeconds();
  // A tune repeats its notes: each distinct note of a track is synthesised once and mixed in
  // wherever it plays.
  std::map<std::pair<int, int>, SoundSynth> notes;
  for (const Track& tr : tracks_) {
    // The key holds only note and span, so notes must not carry over to a track with another
    // voice, gate or transpose.
    notes.clear();
    const int len = static_cast<int>(tr.steps.size());
    for (int i = 0; i < total; ++i) {
      const int note = tr.steps[static_cast<size_t>(i % len)];
      // Holds are skipped too: the note before them has already counted them in its span.
      if (note < 0) continue;
      // Holds are followed round the pattern's end; the bound matters when a pattern is longer
      // than the bar.
      int span = 1;
      while (span < total && tr.steps[static_cast<size_t>((i + span) % len)] == kHold) ++span;
      auto it = notes.find({note, span});
      if (it == notes.end()) {
        // Only the last step is shortened by the gate: with 0.125 s steps, span 2 and gate 0.8
        // give 0.225 s.
        const float held = step * (span - 1 + tr.gate);
        SoundSynth one(tr.voice.env.length(held), rate_, false);
        one.Tone(0, held, SoundSynth::NoteHz(static_cast<float>(note + tr.transpose)), tr.voice);
        it = notes.emplace(std::pair{note, span}, std::move(one)).first;
      }
      bar.Mix(it->second, StepStart(i));
    }
  }
  for (const Hits& d : drums_) {
    SoundSynth hit = Hit(d.drum);
    const int len = static_cast<int>(d.pattern.size());
    for (int i = 0; i < total; ++i) {
      const char c = d.pattern[static_cast<size_t>(i % len)];
      if (c == 'x' || c == 'o') bar.Mix(hit, StepStart(i), d.gain * (c == 'x' ? 1.0f : 0.55f));
    }
  }
  return bar;
}

SoundSynth StepSequencer::Hit(Drum drum) const {
  SoundSynth s(0.3f, rate_, false);
  // A fixed seed per drum makes its noise the same on every render.
  const uint32_t seed = static_cast<uint32_t>(drum) * 104729u + 1;
  switch (drum) {
    case Drum::Kick:
      s.Chirp(0, 0.2f, 160, 45, {Waveform::Sine, 1.0f, {0.002f, 0.18f, 0.0f, 0.05f}});
      s.Noise(0, 0.004f, 0.3f, {0.0005f, 0.004f, 0, 0.004f}, seed, 0, 3000);
      break;
    case Drum::Snare:
      s.Noise(0, 0.12f, 0.9f, {0.001f, 0.12f, 0.0f, 0.05f}, seed, 900, 7000);
      s.Chirp(0, 0.07f, 230, 170, {Waveform::Triangle, 0.5f, {0.001f, 0.07f, 0.0f, 0.03f}});
      break;
    case Drum::HiHat:
      s.Noise(0, 0.03f, 1.0f, {0.0005f, 0.03f, 0.0f, 0.02f}, seed, 7000, 0);
      break;
    case Drum::OpenHat:
      s.Noise(0, 0.18f, 1.0f, {0.001f, 0.18f, 0.0f, 0.06f}, seed, 6000, 0);
      break;
  }
  return s;
}

}  // namespace hf
