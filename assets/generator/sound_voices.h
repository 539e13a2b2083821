#pragma once

// The instruments the generated sounds are played on, and the loudness step every sound ends
// with. All of it is plain arithmetic on float samples, so a sound is the same bytes on every
// run.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/generator/sound.h"

namespace dusk::assets {

// A mono buffer that voices add into. A looping track wraps: a note that rings past the end
// goes on at the start, so the last bar flows into the first without a seam.
class Track {
 public:
  Track(float seconds, bool loop);
  void add(std::size_t sample, float value);
  std::size_t size() const { return samples_.size(); }
  std::vector<float> take() { return std::move(samples_); }

 private:
  std::vector<float> samples_;
  bool loop_;
};

// Small deterministic noise source in [-1, 1).
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x12345678U) : state_(seed) {}
  float next();

 private:
  std::uint32_t state_;
};

float midi_hz(int note);
std::size_t at_sample(float seconds);

// A decaying tone of a few harmonics (`partials` weight harmonic 1, 2, ...).
void tone(Track& t, float start, float length, float hz, float gain, float decay, std::initializer_list<float> partials);
// A plucked upright bass note.
void bass_pluck(Track& t, float start, float length, float hz, float gain);
// An electric-piano note: a soft bell whose brightness fades, with a slow tremolo.
void electric_piano(Track& t, float start, float length, float hz, float gain);
// A vibraphone bar: the fundamental, its fourth and tenth partials, and the motor's vibrato.
void vibraphone(Track& t, float start, float length, float hz, float gain);
// A brush swept across a snare.
void brush(Track& t, float start, float gain, Noise& noise);
// A light touch on the ride cymbal.
void ride(Track& t, float start, float gain, Noise& noise);

// Scales a sound to `rms_dbfs` (root mean square over the whole sound, in dB below full
// scale), then rounds off any peak above `ceiling` with a soft knee so nothing reaches full
// scale. A silent or broken (non-finite) sound is left silent.
void set_loudness(std::vector<float>& s, float rms_dbfs, float ceiling);
// Fades the first and last `seconds` to zero, so a sound starts and stops without a click.
void fade_ends(std::vector<float>& s, float in_seconds, float out_seconds);

// theme.cpp: the game's looping music, before its loudness is set.
std::vector<float> theme_music();

}  // namespace dusk::assets
