#pragma once
// A tiny step sequencer: tracks of notes and drum hits on a grid of steps, rendered into a bar
// that loops cleanly (a whole number of beats; notes ringing past the end carry on at the start).
#include <string>
#include <vector>

#include "art/sound_synth.h"

namespace hf {

class StepSequencer {
 public:
  static constexpr int kRest = -1;  // step entries: a MIDI note number, a rest,
  static constexpr int kHold = -2;  // or the previous note held on through this step
  enum class Drum { Kick, Snare, HiHat, OpenHat };

  StepSequencer(float bpm, int beats, int stepsPerBeat = 4, int sampleRate = SoundSynth::kDefaultRate);

  // A melodic track, one entry per step; a shorter pattern repeats to fill the bar. `gate` is the
  // share of its steps a note is held before it is released. `transpose` in semitones.
  void AddTrack(const Voice& voice, std::vector<int> steps, float gate = 0.8f, int transpose = 0);
  // A drum track: 'x' a hit, 'o' a softer hit, anything else a rest; repeats to fill the bar.
  void AddDrums(Drum drum, std::string pattern, float gain);

  int totalSteps() const { return beats_ * stepsPerBeat_; }
  size_t samples() const;  // the bar's exact length in samples
  float stepSeconds() const { return 60.0f / bpm_ / stepsPerBeat_; }

  // The bar, as a looping buffer.
  SoundSynth Render() const;

 private:
  struct Track {
    Voice voice;
    std::vector<int> steps;
    float gate;
    int transpose;
  };
  struct Hits {
    Drum drum;
    std::string pattern;
    float gain;
  };
  float StepStart(int step) const;
  SoundSynth Hit(Drum drum) const;  // one drum hit, at full gain

  float bpm_;
  int beats_, stepsPerBeat_, rate_;
  std::vector<Track> tracks_;
  std::vector<Hits> drums_;
};

}  // namespace hf
