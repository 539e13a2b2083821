/*
 * Builds sounds by adding computed waveforms, sample by sample, into a Track. Each voice turns its
 * start and length into sample counts, sums sines or filtered noise, shapes them with a decay and
 * short edge ramps, and adds the result, so overlapping notes mix. The finished samples then go
 * through set_loudness, and fade_ends comes after it where both are used, so the ramps do not
 * count towards the measured level.
 */
#include "assets/generator/sound_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dusk::assets {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Seconds since the start of a note for its i-th sample. Kept in float from the start: the
// index is unsigned, and negating it before the conversion would wrap.
float seconds_at(std::size_t i) { return static_cast<float>(i) / kSampleRate; }

// Attack and release ramps, so no note starts or stops on a step.
float edges(float t, float length, float attack, float release) {
  // The lower ramp wins. With a 0.004 s attack, t = 0.002 gives 0.5; a note shorter than both
  // ramps together never reaches full level.
  return std::clamp(std::min(t / attack, (length - t) / release), 0.0f, 1.0f);
}

}  // namespace

Track::Track(float seconds, bool loop) : samples_(at_sample(seconds), 0.0f), loop_(loop) {}

void Track::add(std::size_t sample, float value) {
  // The modulo below would divide by zero on an empty track.
  if (samples_.empty()) return;
  if (sample >= samples_.size()) {
    if (!loop_) return;
    // The 20 s theme holds 882000 samples, so a value meant for 882010 lands on 10.
    sample %= samples_.size();
  }
  samples_[sample] += value;
}

// A xorshift step. Zero would stay zero for good, so the seed must not be zero. Each call advances
// the state, so reordering voices that share a source changes their sound.
float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float midi_hz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Negative times become zero before the conversion to an unsigned type. Fractions are cut off:
// 0.004 s is 176.4 samples and gives 176.
std::size_t at_sample(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate); }

void tone(Track& t, float start, float length, float hz, float gain, float decay,
          std::initializer_list<float> partials) {
  const std::size_t s0 = at_sample(start), n = at_sample(length);
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    float v = 0;
    float k = 1;
    // The harmonic number rises for zero weights too, so {1, 0, 0.33} at 660 Hz sounds 660 and
    // 1980 Hz.
    for (float p : partials) v += p * std::sin(kTau * hz * k++ * x);
    t.add(s0 + i, gain * edges(x, length, 0.004f, 0.01f) * std::exp(-decay * x) * v);
  }
}

void bass_pluck(Track& t, float start, float length, float hz, float gain) {
  const std::size_t s0 = at_sample(start), n = at_sample(length);
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    const float ph = kTau * hz * x;
    // The string's upper harmonics die first: a round thump that settles into a hum.
    const float v = std::sin(ph) + 0.45f * std::exp(-7 * x) * std::sin(2 * ph) + 0.2f * std::exp(-14 * x) * std::sin(3 * ph);
    t.add(s0 + i, gain * edges(x, length, 0.006f, 0.05f) * std::exp(-2.2f * x) * v);
  }
}

void electric_piano(Track& t, float start, float length, float hz, float gain) {
  const std::size_t s0 = at_sample(start), n = at_sample(length);
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    // Modulating the phase at the note's own frequency puts the added partials on its harmonics.
    // The depth falls from 1.25 towards 0.15, which dulls the tone as it rings.
    const float index = 1.1f * std::exp(-4 * x) + 0.15f;
    const float v = std::sin(kTau * hz * x + index * std::sin(kTau * hz * x));
    const float tremolo = 1 + 0.12f * std::sin(kTau * 4.5f * x);
    t.add(s0 + i, gain * edges(x, length, 0.003f, 0.12f) * std::exp(-1.1f * x) * tremolo * v);
  }
}

void vibraphone(Track& t, float start, float length, float hz, float gain) {
  const std::size_t s0 = at_sample(start), n = at_sample(length);
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    const float v = std::sin(kTau * hz * x) + 0.18f * std::exp(-9 * x) * std::sin(kTau * hz * 4 * x) +
                    0.05f * std::exp(-20 * x) * std::sin(kTau * hz * 10 * x);
    // Swings the amplitude between 0.75 and 1.25; the pitch stays put.
    const float motor = 1 + 0.25f * std::sin(kTau * 5.2f * x);
    t.add(s0 + i, gain * edges(x, length, 0.002f, 0.15f) * std::exp(-0.9f * x) * motor * v);
  }
}

void brush(Track& t, float start, float gain, Noise& noise) {
  constexpr float kLength = 0.28f;
  const std::size_t s0 = at_sample(start), n = at_sample(kLength);
  float low = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    // High-passed noise: the hiss of the wires, without the rumble.
    const float white = noise.next();
    // Follows the noise slowly, 8% of the gap per sample, so subtracting it leaves the fast
    // changes.
    low += 0.08f * (white - low);
    t.add(s0 + i, gain * edges(x, kLength, 0.02f, 0.05f) * std::exp(-11 * x) * (white - low));
  }
}

void ride(Track& t, float start, float gain, Noise& noise) {
  constexpr float kLength = 0.7f;
  const std::size_t s0 = at_sample(start), n = at_sample(kLength);
  float low = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = seconds_at(i);
    const float white = noise.next();
    // A quicker follower than the brush's takes away more of the lows, for a thinner hiss.
    low += 0.3f * (white - low);
    // Inharmonic partials give the bell of the cymbal; the noise its shimmer.
    const float bell = std::sin(kTau * 3150 * x) + 0.7f * std::sin(kTau * 4730 * x) + 0.5f * std::sin(kTau * 5910 * x);
    t.add(s0 + i, gain * edges(x, kLength, 0.001f, 0.1f) * std::exp(-6 * x) * (0.6f * (white - low) + 0.25f * bell));
  }
}

void set_loudness(std::vector<float>& s, float rms_dbfs, float ceiling) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // One NaN or infinite sample makes the sum non-finite, so this single test covers the whole
  // buffer.
  if (s.empty() || !std::isfinite(sum) || sum <= 0) {
    std::fill(s.begin(), s.end(), 0.0f);
    return;
  }
  const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
  // At -20 dB the target is 0.1, so a sound measuring 0.25 gets a gain of 0.4.
  const float gain = std::pow(10.0f, rms_dbfs / 20) / rms;
  // Above the knee the level is squeezed smoothly towards the ceiling, never past it.
  const float knee = ceiling * 0.8f;
  for (float& v : s) {
    const float a = std::fabs(v * gain);
    // With a ceiling of 0.85 the knee is 0.68, and a level of 0.85 comes out near 0.81. Squeezed
    // peaks leave the final loudness slightly under the target.
    const float limited = a <= knee ? a : knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    v = std::copysign(limited, v);
  }
}

void fade_ends(std::vector<float>& s, float in_seconds, float out_seconds) {
  // Each ramp is cut to the sound's length. On a very short sound the two overlap and both factors
  // apply.
  const std::size_t in = std::min(s.size(), at_sample(in_seconds));
  const std::size_t out = std::min(s.size(), at_sample(out_seconds));
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace dusk::assets
