/*
 * Builds the game's sound cues from notes, sweeps and filtered noise. Each cue function owns a
 * static slot and hands it to Cached with a recipe. The recipe fills a SoundSynth, directly for
 * the effects or through StepSequencer::Render for the two tunes, and sets the final level with
 * Normalize; Cached then turns the result into a clip. Later calls return the slot without running
 * the recipe again. ByName reaches the same functions by text, so both routes share one clip per
 * cue. Noise uses fixed seeds, which keeps the clips the same from run to run.
 */
#include "art/sound_bank.h"

#include <functional>
#include <utility>

#include "art/sound_synth.h"
#include "art/step_sequencer.h"

namespace hf {

namespace {

constexpr int H = StepSequencer::kHold;
constexpr int R = StepSequencer::kRest;
// The drone and the explosion have nothing above a few kilohertz: half the usual rate holds them
// and halves their making.
constexpr int kLowRate = 22050;

// Made once, kept for the run.
AudioClipPtr Cached(AudioClipPtr& slot, const char* name, const std::function<SoundSynth()>& make) {
  // The recipe runs only while the slot is empty, so the first request pays for the synthesis. The
  // synth is a temporary that ends here; just the clip is kept.
  if (!slot) slot = make().ToClip(name);
  return slot;
}

float Midi(int n) { return SoundSynth::NoteHz(static_cast<float>(n)); }

}  // namespace

AudioClipPtr SoundBank::Bgm1() {
  static AudioClipPtr clip;
  return Cached(clip, "bgm1", [] {
    // 8 bars of 4 beats at 150 beats a minute (12.8 s), eighth-note steps: C G Am F | C G F G.
    StepSequencer seq(150, 32, 2);
    Voice lead{Waveform::Square, 0.20f, {0.01f, 0.12f, 0.55f, 0.08f}, 5.5f, 8.0f, 0.0f, 0.55f};
    // One entry for each eighth-note step: 32 beats of 2 steps make 64 entries, 8 to a bar. A
    // change to the tune has to keep that count, here and in the octave copy below.
    seq.AddTrack(lead, {72, H,  76, 79, 84, H,  79, 76, 74, H, 79, H,  83, 81, 79, H, 76, H, 72, 76, 81, H,
                        79, 76, 77, H,  76, 74, 72, H,  R,  R, 72, 76, 79, 84, 83, H, 79, H, 81, H,  79, 77,
                        76, H,  74, H,  77, 79, 81, H,  84, H, 81, 79, 79, H,  H,  H, 74, H, 71, H},
                 0.85f);
    // The same line an octave down, softly, for body.
    Voice leadLow{Waveform::Triangle, 0.10f, {0.01f, 0.12f, 0.6f, 0.08f}};
    seq.AddTrack(leadLow, {72, H,  76, 79, 84, H,  79, 76, 74, H, 79, H,  83, 81, 79, H, 76, H, 72, 76, 81, H,
                           79, 76, 77, H,  76, 74, 72, H,  R,  R, 72, 76, 79, 84, 83, H, 79, H, 81, H,  79, 77,
                           76, H,  74, H,  77, 79, 81, H,  84, H, 81, 79, 79, H,  H,  H, 74, H, 71, H},
                 0.85f, -12);
    Voice bass{Waveform::Triangle, 0.42f, {0.004f, 0.15f, 0.45f, 0.05f}, 0, 0, 0, 0.8f};
    const int roots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
    std::vector<int> bassLine;
    for (int r : roots)
      for (int k : {0, 12, 0, 12, 0, 12, 7, 12}) bassLine.push_back(r + k);
    seq.AddTrack(bass, bassLine, 0.6f);
    Voice pad{Waveform::Triangle, 0.07f, {0.15f, 0.4f, 0.7f, 0.35f}, 0, 0, 0, 0.6f};
    const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                              {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
    // A track is a single line of notes, so a three-note chord takes three tracks, each reading
    // one column of the table. Column 0 gives 60 and seven holds, then 59 and seven holds, which
    // keeps a chord sounding for its whole bar.
    for (int voiceIndex = 0; voiceIndex < 3; ++voiceIndex) {
      std::vector<int> line;
      for (auto& c : chords) {
        line.push_back(c[voiceIndex]);
        for (int k = 0; k < 7; ++k) line.push_back(H);
      }
      seq.AddTrack(pad, line, 0.9f);
    }
    seq.AddDrums(StepSequencer::Drum::Kick, "x...x.x.", 0.55f);
    seq.AddDrums(StepSequencer::Drum::Snare, "..x...x.", 0.28f);
    seq.AddDrums(StepSequencer::Drum::HiHat, "oxoxoxox", 0.10f);
    // 63 dots and one x span all 64 steps, so the mark stands on the last eighth of the tune, just
    // before the loop returns to its start.
    seq.AddDrums(StepSequencer::Drum::OpenHat, std::string(63, '.') + "x", 0.10f);
    SoundSynth bar = seq.Render();
    bar.Normalize(0.8f);
    return bar;
  });
}

AudioClipPtr SoundBank::Bgm0() {
  static AudioClipPtr clip;
  return Cached(clip, "bgm0", [] {
    // The menu's tune: calmer than the battle's, 8 bars of 4 beats at 100 beats a minute (19.2 s),
    // eighth-note steps: F C Dm Bb | F C Bb C, a music-box lead over a soft pad and a walking bass.
    StepSequencer seq(100, 32, 2);
    const std::vector<int> melody{77, H,  81, H,  84, H, 81, 79, 76, H, 79, H,  84, H, 79, H,
                                  74, H,  77, 81, 86, H, 84, 81, 82, H, 81, 79, 77, H, R,  R,
                                  77, 79, 81, H,  84, H, 81, H,  79, H, 76, 79, 84, H, 79, H,
                                  82, H,  81, 79, 77, H, 74, H,  76, H, H,  H,  72, H, R,  R};
    Voice bell{Waveform::Sine, 0.22f, {0.004f, 0.35f, 0.25f, 0.3f}, 4.5f, 6.0f};
    seq.AddTrack(bell, melody, 0.9f);
    Voice shimmer{Waveform::Triangle, 0.06f, {0.004f, 0.2f, 0.2f, 0.25f}};
    seq.AddTrack(shimmer, melody, 0.7f, 12);
    Voice bass{Waveform::Triangle, 0.34f, {0.01f, 0.2f, 0.5f, 0.1f}, 0, 0, 0, 0.7f};
    const int roots[8] = {41, 36, 38, 34, 41, 36, 34, 36};
    // H has to pass through untouched, because adding a root to it would turn the hold into some
    // other number. Root 41 gives 41, H, 48, H, 53, H, 48, H: root, fifth, octave, fifth, a
    // quarter note each.
    std::vector<int> bassLine;
    for (int r : roots)
      for (int k : {0, H, 7, H, 12, H, 7, H}) bassLine.push_back(k == H ? H : r + k);
    seq.AddTrack(bass, bassLine, 0.85f);
    Voice pad{Waveform::Triangle, 0.06f, {0.3f, 0.5f, 0.7f, 0.5f}, 0, 0, 8.0f, 0.5f};
    const int chords[8][3] = {{65, 69, 72}, {64, 67, 72}, {62, 65, 69}, {62, 65, 70},
                              {65, 69, 72}, {64, 67, 72}, {62, 65, 70}, {64, 67, 72}};
    for (int voiceIndex = 0; voiceIndex < 3; ++voiceIndex) {
      std::vector<int> line;
      for (auto& c : chords) {
        line.push_back(c[voiceIndex]);
        for (int k = 0; k < 7; ++k) line.push_back(H);
      }
      seq.AddTrack(pad, line, 0.95f);
    }
    seq.AddDrums(StepSequencer::Drum::HiHat, "..o...o.", 0.06f);
    seq.AddDrums(StepSequencer::Drum::Kick, "x.......", 0.25f);
    SoundSynth bar = seq.Render();
    // Under the clicks of the menu, which should stand out from it.
    bar.Normalize(0.5f);
    return bar;
  });
}

AudioClipPtr SoundBank::Click1() {
  static AudioClipPtr clip;
  return Cached(clip, "click1", [] {
    // The tones are held for far less than their decay. After 4 ms the first has only dropped to
    // 0.81 of its peak, despite a sustain of 0; it then fades out over its 20 ms release and is
    // over at 24 ms, well inside the buffer.
    SoundSynth s(0.06f);
    s.Tone(0, 0.004f, 1500, {Waveform::Sine, 0.8f, {0.001f, 0.03f, 0.0f, 0.02f}});
    s.Tone(0, 0.004f, 3000, {Waveform::Sine, 0.25f, {0.001f, 0.015f, 0.0f, 0.01f}});
    s.Noise(0, 0.002f, 0.3f, {0.0005f, 0.003f, 0.0f, 0.003f}, 11, 2500, 0);
    s.Normalize(0.6f);
    return s;
  });
}

AudioClipPtr SoundBank::Click2() {
  static AudioClipPtr clip;
  return Cached(clip, "click2", [] {
    SoundSynth s(0.16f);
    Voice v{Waveform::Triangle, 0.7f, {0.002f, 0.04f, 0.3f, 0.03f}};
    s.Tone(0, 0.03f, Midi(81), v);
    s.Tone(0.05f, 0.05f, Midi(88), v);
    s.Normalize(0.6f);
    return s;
  });
}

AudioClipPtr SoundBank::Switch() {
  static AudioClipPtr clip;
  return Cached(clip, "switch", [] {
    SoundSynth s(0.16f);
    s.Chirp(0, 0.04f, 600, 950, {Waveform::Square, 0.5f, {0.002f, 0.04f, 0.5f, 0.02f}, 0, 0, 0, 0.45f});
    s.Tone(0.065f, 0.03f, 1250, {Waveform::Sine, 0.6f, {0.002f, 0.05f, 0.2f, 0.04f}});
    s.Normalize(0.55f);
    return s;
  });
}

AudioClipPtr SoundBank::Error() {
  static AudioClipPtr clip;
  return Cached(clip, "error", [] {
    SoundSynth s(0.42f);
    Voice v{Waveform::Square, 0.6f, {0.004f, 0.05f, 0.8f, 0.04f}, 0, 0, 18.0f, 0.35f};
    s.Tone(0, 0.1f, Midi(55), v);
    s.Tone(0.15f, 0.18f, Midi(50), v);
    s.Normalize(0.6f);
    return s;
  });
}

AudioClipPtr SoundBank::Buff() {
  static AudioClipPtr clip;
  return Cached(clip, "buff", [] {
    SoundSynth s(0.65f);
    Voice v{Waveform::Triangle, 0.6f, {0.003f, 0.08f, 0.5f, 0.18f}};
    Voice shine{Waveform::Sine, 0.25f, {0.003f, 0.06f, 0.3f, 0.2f}};
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
      // Notes start 60 ms apart but last at least 230 ms, so they pile up into a chord. The fourth
      // is held for 0.17 s and ends at 0.18 + 0.17 + 0.18 = 0.53 s, inside the 0.65 s buffer.
      s.Tone(0.06f * i, 0.05f + (i == 3 ? 0.12f : 0), Midi(notes[i]), v);
      s.Tone(0.06f * i, 0.04f, Midi(notes[i] + 12), shine);
    }
    s.Noise(0.1f, 0.2f, 0.08f, {0.05f, 0.1f, 0.5f, 0.2f}, 23, 6000, 0);
    s.Normalize(0.7f);
    return s;
  });
}

AudioClipPtr SoundBank::Plane() {
  static AudioClipPtr clip;
  return Cached(clip, "plane", [] {
    // Heard loudest as it crosses the middle, about 4 s after it is sent; falling pitch as it passes.
    SoundSynth s(6.0f, kLowRate);
    s.Chirp(0, 5.9f, 92, 78, {Waveform::Saw, 0.6f, {0.05f, 0.1f, 1.0f, 0.05f}, 0, 0, 14.0f, 0.35f});
    s.Chirp(0, 5.9f, 184, 156, {Waveform::Square, 0.15f, {0.05f, 0.1f, 1.0f, 0.05f}, 0, 0, 0, 0.2f});
    s.Noise(0, 5.9f, 0.35f, {0.05f, 0.1f, 1.0f, 0.05f}, 31, 120, 900);
    s.Tremolo(23, 0.55f);  // the propeller blades
    s.Fade(0, 0.05f, 3.0f, 1.0f);
    // The two fades multiply: the first is at 1 from 3 s on and this one stays at 1 until 4.2 s,
    // so full level lasts between those times. Normalize comes afterwards because a fade can lower
    // the peak.
    s.Fade(4.2f, 1.0f, 6.0f, 0.0f);
    s.Normalize(0.7f);
    return s;
  });
}

AudioClipPtr SoundBank::OpenFire1() {
  static AudioClipPtr clip;
  return Cached(clip, "openfire1", [] {
    SoundSynth s(0.55f);
    s.Chirp(0, 0.12f, 150, 38, {Waveform::Sine, 1.0f, {0.001f, 0.25f, 0.0f, 0.15f}});
    s.Noise(0, 0.08f, 0.7f, {0.001f, 0.12f, 0.0f, 0.12f}, 41, 60, 2200, 250);
    s.Noise(0, 0.004f, 0.35f, {0.0005f, 0.005f, 0.0f, 0.004f}, 43, 3000, 0);
    // Saturation depends on level, so it comes after the layers are summed and before Normalize.
    // With the last two calls swapped, the curve would lift the peak from 0.9 to about 0.97.
    s.Saturate(1.5f);
    s.Normalize(0.9f);
    return s;
  });
}

AudioClipPtr SoundBank::Boom1() {
  static AudioClipPtr clip;
  return Cached(clip, "boom1", [] {
    SoundSynth s(2.0f, kLowRate);
    s.Noise(0, 0.25f, 1.0f, {0.002f, 0.5f, 0.35f, 1.3f}, 51, 30, 4500, 140);
    s.Chirp(0, 0.35f, 95, 28, {Waveform::Sine, 0.9f, {0.002f, 0.45f, 0.25f, 0.7f}});
    // Crackle: short bright bursts scattered over the first second.
    uint32_t r = 977;
    for (int i = 0; i < 14; ++i) {
      // A linear congruential step that relies on unsigned wrap-around. The low bits of such a
      // generator repeat quickly, so the top 24 are used: divided by 2^24 they give 0 up to 1,
      // which places t between 0.08 and 0.98.
      r = r * 1664525u + 1013904223u;
      const float t = 0.08f + static_cast<float>(r >> 8) / (1u << 24) * 0.9f;
      // Later bursts are quieter: the gain is 0.166 at t = 0.08 and under 0.004 at t = 0.98. Seeds
      // 60 to 73 give every burst its own noise.
      s.Noise(t, 0.006f, 0.18f * (1 - t), {0.001f, 0.01f, 0.0f, 0.02f}, 60 + i, 1500, 6000);
    }
    s.Saturate(2.0f);
    s.Normalize(0.92f);
    return s;
  });
}

AudioClipPtr SoundBank::Hit() {
  static AudioClipPtr clip;
  return Cached(clip, "hit", [] {
    SoundSynth s(0.32f);
    s.Chirp(0, 0.05f, 190, 55, {Waveform::Sine, 1.0f, {0.001f, 0.12f, 0.0f, 0.09f}});
    s.Noise(0, 0.05f, 0.7f, {0.001f, 0.08f, 0.0f, 0.07f}, 71, 250, 2600, 700);
    s.Saturate(1.2f);
    s.Normalize(0.85f);
    return s;
  });
}

AudioClipPtr SoundBank::Bubble() {
  static AudioClipPtr clip;
  return Cached(clip, "bubble", [] {
    SoundSynth s(0.26f);
    s.Chirp(0, 0.05f, 260, 1100, {Waveform::Sine, 1.0f, {0.003f, 0.06f, 0.3f, 0.05f}});
    s.Chirp(0.09f, 0.03f, 420, 1500, {Waveform::Sine, 0.4f, {0.002f, 0.04f, 0.2f, 0.04f}});
    s.Normalize(0.7f);
    return s;
  });
}

AudioClipPtr SoundBank::Win() {
  static AudioClipPtr clip;
  return Cached(clip, "win", [] {
    SoundSynth s(2.1f);
    Voice brass{Waveform::Square, 0.45f, {0.01f, 0.1f, 0.7f, 0.1f}, 0, 0, 6.0f, 0.5f};
    Voice under{Waveform::Triangle, 0.35f, {0.01f, 0.1f, 0.7f, 0.1f}};
    const std::pair<float, int> rise[] = {{0.0f, 67}, {0.12f, 72}, {0.24f, 76}};
    for (auto [t, n] : rise) s.Tone(t, 0.09f, Midi(n), brass);
    s.Tone(0.36f, 0.28f, Midi(79), brass);
    s.Tone(0.36f, 0.28f, Midi(76), under);
    s.Tone(0.72f, 0.1f, Midi(76), brass);
    s.Tone(0.86f, 0.1f, Midi(79), brass);
    Voice last = brass;
    last.vibratoHz = 5.5f;
    last.vibratoCents = 18;
    last.env.release = 0.5f;
    // Held for 0.6 s with a 0.5 s release, the last chord ends at 2.1 s, exactly the buffer's
    // length. A longer release would be cut off.
    s.Tone(1.0f, 0.6f, Midi(84), last);
    // Changing this voice in place does not touch its note at 0.36 s, because Tone renders at once
    // and keeps nothing of the voice.
    under.env.release = 0.5f;
    s.Tone(1.0f, 0.6f, Midi(76), under);
    s.Tone(1.0f, 0.6f, Midi(79), under);
    s.Tone(1.0f, 0.6f, Midi(48), {Waveform::Triangle, 0.4f, {0.01f, 0.2f, 0.6f, 0.5f}});
    s.Noise(1.0f, 0.2f, 0.12f, {0.002f, 0.3f, 0.2f, 0.5f}, 81, 5000, 0);
    s.Normalize(0.8f);
    return s;
  });
}

AudioClipPtr SoundBank::Lose() {
  static AudioClipPtr clip;
  return Cached(clip, "lose", [] {
    SoundSynth s(2.5f);
    Voice horn{Waveform::Saw, 0.5f, {0.02f, 0.1f, 0.8f, 0.12f}, 0, 0, 8.0f, 0.3f};
    const int notes[3] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
      const float f = Midi(notes[i]);
      // The sweep takes 0.24 + 0.12 = 0.36 s, the spacing of the notes, so each ends as the next
      // begins. A factor of 0.97 is about half a semitone: 392 Hz sags to 380 before the next note
      // enters at 370.
      s.Chirp(0.36f * i, 0.24f, f, f * 0.97f, horn);
    }
    Voice last = horn;
    last.vibratoHz = 5;
    last.vibratoCents = 35;
    last.env.release = 0.45f;
    const float f = Midi(64);
    s.Chirp(1.08f, 0.85f, f, f * 0.94f, last);
    s.Chirp(1.08f, 0.85f, f / 2, f / 2 * 0.94f, {Waveform::Triangle, 0.3f, {0.02f, 0.1f, 0.8f, 0.45f}});
    s.Normalize(0.75f);
    return s;
  });
}

AudioClipPtr SoundBank::ByName(std::string_view cue) {
  // Must list the same cues as CueNames. The entries are function pointers, so a lookup makes only
  // the clip it finds and building the table makes none.
  static const std::pair<const char*, AudioClipPtr (*)()> table[] = {
      {"bgm0", Bgm0},     {"bgm1", Bgm1},     {"click1", Click1},
      {"click2", Click2}, {"switch", Switch}, {"error", Error},
      {"buff", Buff},     {"plane", Plane},   {"openfire1", OpenFire1},
      {"boom1", Boom1},   {"hit", Hit},       {"bubble", Bubble},
      {"win", Win},       {"lose", Lose}};
  for (auto& [name, make] : table)
    if (cue == name) return make();
  return nullptr;
}

const std::vector<std::string>& SoundBank::CueNames() {
  static const std::vector<std::string> names{"bgm0",  "bgm1",      "click1", "click2", "switch", "error", "buff",
                                              "plane", "openfire1", "boom1",  "hit",    "bubble", "win",   "lose"};
  return names;
}

}  // namespace hf
