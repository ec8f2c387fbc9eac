/*
 * Renders notes and noise by adding samples into one float buffer, then reshapes that buffer in
 * place. Tone is a Chirp with equal ends; Chirp picks a renderer for the waveform and, like Noise,
 * works in blocks of kBlock samples with a straight gain ramp across each. Oscillator and filter
 * state lives for one note and is carried from block to block. Effects act on whatever the buffer
 * holds when they are called, so their order matters, and ToClip comes last.
 */
#include "art/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hf {

namespace {

constexpr double kTau = 6.283185307179586;

// A sine table: the bank renders about a million samples, and std::sin would be most of the time.
struct SineTable {
  static constexpr int kSize = 4096;
  // One entry more than kSize, so that the last interval, 4095 to 4096, can be interpolated
  // without wrapping. Phase 0.3 gives x = 1228.8, and the result lies 0.8 of the way from entry
  // 1228 to entry 1229.
  std::array<float, kSize + 1> v{};
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTau * i / kSize));
  }
  float operator()(float phase) const {  // phase in cycles, 0..1
    const float x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return v[static_cast<size_t>(i)] + (v[static_cast<size_t>(i) + 1] - v[static_cast<size_t>(i)]) * f;
  }
};
const SineTable kSine;

// Rounds off the jump of a square or saw wave so it does not alias into a buzz.
float PolyBlep(float t, float dt) {
  // t is the phase and dt its step per sample, so only samples next to the jump at phase 0 are
  // changed. The correction climbs from 0 to 1 just before the jump and returns from -1 to 0 just
  // after it. A square wave thus passes through 0 instead of leaping from -1 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

template <Waveform W>
float Osc(float phase, float dt) {
  if constexpr (W == Waveform::Sine) {
    return kSine(phase);
  } else if constexpr (W == Waveform::Square) {
    float v = phase < 0.5 ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    float p2 = phase + 0.5f;
    if (p2 >= 1) p2 -= 1;
    v -= PolyBlep(p2, dt);
    return v * 0.7f;  // as loud to the ear as the others
  } else if constexpr (W == Waveform::Triangle) {
    return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
  } else {
    return (2 * phase - 1 - PolyBlep(phase, dt)) * 0.7f;
  }
}

// One block of a note: oscillators, tone roll-off and a gain ramp. Kept per waveform so the
// inner loop has no branch on it.
struct VoiceState {
  // The second oscillator starts a quarter cycle away from the first. This state must outlive a
  // block: restarting the phases or the filter memory every 32 samples would click.
  float phase = 0, phase2 = 0.25f;
  double hz = 0;  // swept in double: thousands of small steps
  float smooth = 0;
};

template <Waveform W, bool Detuned>
void RenderBlock(VoiceState& st, float* out, long count, float g, float dg, double sweepStep, double wobble,
                 double invRate, double detune, float coef) {
  for (long k = 0; k < count; ++k, g += dg, st.hz *= sweepStep) {
    const float dt = static_cast<float>(st.hz * wobble * invRate);
    float x = Osc<W>(st.phase, dt);
    st.phase += dt;
    if (st.phase >= 1) st.phase -= 1;
    if constexpr (Detuned) {
      const float dt2 = dt * static_cast<float>(detune);
      x = 0.5f * (x + Osc<W>(st.phase2, dt2));
      st.phase2 += dt2;
      if (st.phase2 >= 1) st.phase2 -= 1;
    }
    st.smooth += coef * (x - st.smooth);
    out[k] += st.smooth * g;
  }
}

template <Waveform W>
void RenderBlockFor(bool detuned, VoiceState& st, float* out, long count, float g, float dg, double sweepStep,
                    double wobble, double invRate, double detune, float coef) {
  if (detuned)
    RenderBlock<W, true>(st, out, count, g, dg, sweepStep, wobble, invRate, detune, coef);
  else
    RenderBlock<W, false>(st, out, count, g, dg, sweepStep, wobble, invRate, detune, coef);
}

// Two-pole filter (the usual audio cookbook forms), direct form I.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Replaces the coefficients but not the stored samples, so Noise can move the cutoff in mid-note
  // without a jump from a cleared history. The cutoff is clamped, at 44100 Hz to between 10 and
  // 19845 Hz.
  void Set(bool highPass, float hz, int rate) {
    const double w = kTau * std::clamp(static_cast<double>(hz), 10.0, rate * 0.45) / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
    const double a0 = 1 + alpha;
    if (highPass) {
      b0 = static_cast<float>((1 + c) / 2 / a0);
      b1 = static_cast<float>(-(1 + c) / a0);
    } else {
      b0 = static_cast<float>((1 - c) / 2 / a0);
      b1 = static_cast<float>((1 - c) / a0);
    }
    b2 = b0;
    a1 = static_cast<float>(-2 * c / a0);
    a2 = static_cast<float>((1 - alpha) / a0);
  }
  float operator()(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

void FilterBuffer(std::vector<float>& s, bool highPass, float hz, int rate, bool loops) {
  Biquad f;
  f.Set(highPass, hz, rate);
  // A loop is filtered as if it had been playing already, so its end runs into its start.
  if (loops)
    for (float v : s) f(v);
  for (float& v : s) v = f(v);
}

uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

float Envelope::At(float t, float held) const {
  if (t < 0) return 0;
  auto holding = [this](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    const float d = decay > 0 ? std::min((u - attack) / decay, 1.0f) : 1.0f;
    return sustain + (1 - sustain) * (1 - d) * (1 - d);
  };
  if (t < held) return holding(t);
  if (release <= 0) return 0;
  const float x = (t - held) / release;
  if (x >= 1) return 0;
  // The release starts from the level the note had reached, not from the sustain level, so a note
  // let go in mid-attack or mid-decay does not jump. Halfway through the release the gain is a
  // quarter of that level.
  return holding(held) * (1 - x) * (1 - x);
}

SoundSynth::SoundSynth(float seconds, int sampleRate, bool loops)
    : SoundSynth(static_cast<size_t>(
                     std::lround(std::max(0.0f, seconds) * static_cast<float>(std::max(sampleRate, 1)))),
                 sampleRate, loops) {}

SoundSynth::SoundSynth(size_t samples, int sampleRate, bool loops)
    : rate_(std::max(sampleRate, 1)), loops_(loops), s_(samples, 0.0f) {}

float SoundSynth::NoteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

long SoundSynth::Index(float t) const { return std::lround(static_cast<double>(t) * rate_); }

void SoundSynth::Add(long i, float v) {
  const long n = static_cast<long>(s_.size());
  if (n == 0) return;
  if (loops_) {
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  s_[static_cast<size_t>(i)] += v;
}

void SoundSynth::Tone(float start, float held, float hz, const Voice& v) { Chirp(start, held, hz, hz, v); }

// The envelope and the vibrato change slowly: they are worked out every kBlock samples and the
// gain is interpolated in between, which keeps rendering a bar of music to a few milliseconds.
constexpr long kBlock = 32;

long SoundSynth::Wrap(long i) const {
  const long n = static_cast<long>(s_.size());
  // The remainder takes the sign of i: with n = 10, -3 stays -3 and then becomes 7. n must not be
  // 0, which is why the callers return early on an empty buffer.
  i %= n;
  return i < 0 ? i + n : i;
}

void SoundSynth::Chirp(float start, float held, float hz0, float hz1, const Voice& v) {
  const float len = v.env.length(held);
  const long n = Index(len), first = Index(start);
  const long size = static_cast<long>(s_.size());
  // Frequencies at or above half the sample rate cannot be played: nothing is added.
  if (n <= 0 || hz0 <= 0 || hz1 <= 0 || size == 0 || std::max(hz0, hz1) >= rate_ * 0.5f) return;
  // Multiplying by the n-th root of the ratio n times lands on hz1. n includes the release: 150 to
  // 38 Hz, held for 0.12 s and released over 0.15 s, takes 11907 steps at 44100 Hz.
  const double sweepStep = std::pow(static_cast<double>(hz1) / hz0, 1.0 / n);  // per sample
  const double detune = std::pow(2.0, v.detuneCents / 1200.0);
  // The floor matters for a brightness of 0: a coefficient of 0 would hold the low-pass at its
  // starting value, silence. A brightness of 0.5 gives 0.25.
  const float coef = std::clamp(v.brightness * v.brightness, 0.02f, 1.0f);
  const float invRate = 1.0f / rate_;
  VoiceState st;
  st.hz = hz0;
  float scratch[kBlock];
  for (long k0 = 0; k0 < n; k0 += kBlock) {
    const long k1 = std::min(k0 + kBlock, n), count = k1 - k0;
    const float t0 = k0 * invRate, t1 = k1 * invRate;
    const float g0 = v.gain * v.env.At(t0, held), g1 = v.gain * v.env.At(t1, held);
    const float dg = (g1 - g0) / static_cast<float>(count);
    double wobble = 1;
    if (v.vibratoCents > 0)
      wobble = std::pow(2.0, v.vibratoCents / 1200.0 * kSine(std::fmod(t0 * v.vibratoHz, 1.0f)));
    std::fill(scratch, scratch + count, 0.0f);
    const bool det = v.detuneCents > 0;
    const double ir = 1.0 / rate_;
    switch (v.wave) {
      case Waveform::Sine:
        RenderBlockFor<Waveform::Sine>(det, st, scratch, count, g0, dg, sweepStep, wobble, ir, detune, coef);
        break;
      case Waveform::Square:
        RenderBlockFor<Waveform::Square>(det, st, scratch, count, g0, dg, sweepStep, wobble, ir, detune, coef);
        break;
      case Waveform::Triangle:
        RenderBlockFor<Waveform::Triangle>(det, st, scratch, count, g0, dg, sweepStep, wobble, ir, detune, coef);
        break;
      case Waveform::Saw:
        RenderBlockFor<Waveform::Saw>(det, st, scratch, count, g0, dg, sweepStep, wobble, ir, detune, coef);
        break;
    }
    // On a buffer that does not loop, a negative start leaves j below 0. Those samples are still
    // rendered but not stored, so the note enters part-way through its envelope.
    long j = loops_ ? Wrap(first + k0) : first + k0;
    for (long k = 0; k < count; ++k) {
      if (j >= 0 && j < size) s_[static_cast<size_t>(j)] += scratch[k];
      if (++j == size && loops_) j = 0;
    }
    if (!loops_ && j >= size) return;  // the rest would fall past the end
  }
}

void SoundSynth::Noise(float start, float held, float gain, const Envelope& env, uint32_t seed, float lowHz,
                       float highHz, float highHzEnd) {
  const float len = env.length(held);
  const long n = Index(len), first = Index(start);
  const long size = static_cast<long>(s_.size());
  if (n <= 0 || size == 0) return;
  uint32_t state = seed * 2654435761u + 0x9e3779b9u;
  // The xorshift generator never leaves 0, and a state stuck there would give a constant -1
  // instead of noise.
  if (state == 0) state = 1;
  Biquad hp, lp;
  if (lowHz > 0) hp.Set(true, lowHz, rate_);
  if (highHz > 0) lp.Set(false, highHz, rate_);
  const bool sweep = highHz > 0 && highHzEnd > 0 && highHzEnd != highHz;
  const float invRate = 1.0f / rate_;
  for (long k0 = 0; k0 < n; k0 += kBlock) {
    const long k1 = std::min(k0 + kBlock, n);
    const float t0 = k0 * invRate, t1 = k1 * invRate;
    // The cutoff moves by equal ratios in equal times, like the pitch in Chirp. From 2200 to 250
    // Hz it stands near 742 Hz halfway through the note, not at the average of 1225.
    if (sweep) lp.Set(false, highHz * std::pow(highHzEnd / highHz, t0 / len), rate_);
    const float g0 = gain * env.At(t0, held), g1 = gain * env.At(t1, held);
    const float dg = (g1 - g0) / static_cast<float>(k1 - k0);
    long j = loops_ ? Wrap(first + k0) : first + k0;
    float g = g0;
    for (long k = k0; k < k1; ++k, g += dg) {
      float x = static_cast<float>(NextRandom(state) >> 8) / (1u << 23) - 1.0f;
      if (lowHz > 0) x = hp(x);
      if (highHz > 0) x = lp(x);
      if (j >= 0 && j < size) s_[static_cast<size_t>(j)] += x * g;
      if (++j == size && loops_) j = 0;
    }
    if (!loops_ && j >= size) return;
  }
}

void SoundSynth::Mix(const SoundSynth& other, float start, float gain) {
  const long size = static_cast<long>(s_.size()), count = static_cast<long>(other.s_.size());
  if (size == 0) return;
  long j = loops_ ? Wrap(Index(start)) : Index(start);
  // In straight runs (up to the end, then from the start for a loop), so the adds vectorise.
  for (long done = 0; done < count;) {
    // A start before the buffer drops the head of the other sound: j = -100 skips its first 100
    // samples. A loop never gets here with j below 0. With size 1000, j = 900 and 250 samples to
    // add, it makes runs of 100 and 150.
    const long skip = j < 0 ? std::min(-j, count - done) : 0;
    done += skip;
    j += skip;
    const long run = std::min(count - done, size - j);
    if (run <= 0) return;
    float* dst = s_.data() + j;
    const float* src = other.s_.data() + done;
    for (long k = 0; k < run; ++k) dst[k] += src[k] * gain;
    done += run;
    j += run;
    if (j >= size) {
      if (!loops_) return;
      j = 0;
    }
  }
}

void SoundSynth::LowPass(float hz) { FilterBuffer(s_, false, hz, rate_, loops_); }
void SoundSynth::HighPass(float hz) { FilterBuffer(s_, true, hz, rate_, loops_); }

void SoundSynth::Tremolo(float hz, float depth) {
  const double step = static_cast<double>(hz) / rate_;
  double phase = 0.75;  // starts at the top of the wave: full gain
  for (float& v : s_) {
    v *= 1 - depth * (0.5f + 0.5f * kSine(static_cast<float>(phase)));
    phase += step;
    if (phase >= 1) phase -= std::floor(phase);
  }
}

void SoundSynth::Fade(float t0, float g0, float t1, float g1) {
  for (size_t i = 0; i < s_.size(); ++i) {
    const float t = static_cast<float>(i) / rate_;
    // If t1 is not after t0 there is no slope to divide by, and the gain steps from g0 to g1 at
    // t0.
    const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : (t < t0 ? 0.0f : 1.0f);
    s_[i] *= g0 + (g1 - g0) * u;
  }
}

void SoundSynth::Saturate(float drive) {
  if (drive <= 0) return;
  // Scales the curve so that a sample of 1 stays at 1. With a drive of 1.5 the factor is 1.105:
  // 0.5 rises to about 0.70, and samples above 1 level off towards 1.105. A drive of 0 would
  // divide by zero, hence the early return.
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : s_) v = std::tanh(drive * v) * norm;
}

float SoundSynth::Peak() const {
  float p = 0;
  for (float v : s_) p = std::max(p, std::fabs(v));
  return p;
}

void SoundSynth::Normalize(float peak) {
  const float p = Peak();
  if (p <= 0) return;
  const float k = peak / p;
  for (float& v : s_) v *= k;
}

AudioClipPtr SoundSynth::ToClip(std::string name) const {
  return AudioClip::FromSamples(std::move(name), s_, rate_);
}

}  // namespace hf
