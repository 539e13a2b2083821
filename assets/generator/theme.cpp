// The main theme: a slow noir jazz loop in D minor for a detective at work. Eight bars at
// 96 beats a minute (20 s): a walking bass, electric-piano chords, brushes and ride cymbal,
// and a vibraphone tune over them. It is played on a looping track, so the last bar's ringing
// notes sound under the first and the loop has no seam.

#include <array>

#include "assets/generator/sound_voices.h"

namespace dusk::assets {
namespace {

constexpr float kBeat = 60.0f / 96;
constexpr int kBars = 8;
constexpr float kSwing = 2.0f / 3;  // the "and" of a beat falls two thirds of the way through it

struct Bar {
  std::array<int, 4> bass;   // one walking note a beat
  std::array<int, 4> chord;  // the piano's voicing, no root (the bass has it)
};

// Dm9 | Dm9 | Gm9 | Gm9 | Bbmaj7 | A7b9 | Dm9 | A7: the last bar's C# walks up into the first D.
constexpr Bar kBarsOfTheLoop[kBars] = {
    {{38, 41, 45, 48}, {53, 57, 60, 64}},  // Dm9: F A C E
    {{50, 48, 45, 44}, {53, 57, 60, 64}},
    {{43, 46, 50, 46}, {58, 62, 65, 69}},  // Gm9: Bb D F A
    {{43, 41, 38, 45}, {58, 62, 65, 69}},
    {{46, 50, 41, 46}, {57, 62, 65, 69}},  // Bbmaj7: A D F A
    {{45, 49, 40, 43}, {55, 58, 61, 64}},  // A7b9: G Bb C# E
    {{38, 41, 45, 50}, {53, 57, 60, 64}},  // Dm9
    {{45, 43, 40, 37}, {55, 61, 65, 67}},  // A7b13: G C# F G
};

struct Note {
  float beat;    // from the start of the loop
  float length;  // in beats
  int midi;
};

// The tune: four two-bar phrases, each answering the one before.
constexpr Note kTune[] = {
    {1.0f, 1.0f, 69},  {2.0f, kSwing, 72},     {2.0f + kSwing, 2.33f, 74},                          // bar 1
    {5.0f, kSwing, 77}, {5.0f + kSwing, 0.34f, 76}, {6.0f, kSwing, 74}, {6.0f + kSwing, 1.33f, 72},  // bar 2
    {9.0f, 1.0f, 67},  {10.0f, kSwing, 70},    {10.0f + kSwing, 1.33f, 74},                         // bar 3
    {12.0f, 1.0f, 72}, {13.0f, 1.0f, 70},      {14.0f, 2.0f, 69},                                   // bar 4
    {17.0f, 1.0f, 77}, {18.0f, kSwing, 76},    {18.0f + kSwing, 1.33f, 74},                         // bar 5
    {20.0f, 2.0f, 73}, {22.0f, 1.0f, 70},      {23.0f, 1.0f, 69},                                   // bar 6
    {24.0f, 3.0f, 74},                                                                              // bar 7
    {29.0f, kSwing, 76}, {29.0f + kSwing, 0.34f, 73}, {30.0f, 2.0f, 69},                            // bar 8
};

}  // namespace

std::vector<float> theme_music() {
  Track track(kBars * 4 * kBeat, true);
  Noise noise(0x5EED1234U);
  for (int bar = 0; bar < kBars; ++bar) {
    const Bar& b = kBarsOfTheLoop[bar];
    const float at = static_cast<float>(bar * 4) * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      bass_pluck(track, at + beat * kBeat, kBeat * 0.96f, midi_hz(b.bass[static_cast<std::size_t>(beat)]), 0.42f);
    }
    // The chord on the one, pushed again softly on the "and" of three.
    for (int note : b.chord) {
      electric_piano(track, at, 2.3f * kBeat, midi_hz(note), 0.075f);
      electric_piano(track, at + (2 + kSwing) * kBeat, 1.3f * kBeat, midi_hz(note), 0.05f);
    }
    // Brushes on two and four; the ride keeps time with the swung skip before two and four.
    for (int beat = 0; beat < 4; ++beat) {
      const float t = at + beat * kBeat;
      ride(track, t, beat % 2 ? 0.05f : 0.065f, noise);
      if (beat % 2) {
        brush(track, t, 0.16f, noise);
        ride(track, t + kSwing * kBeat, 0.035f, noise);
      }
    }
  }
  for (const Note& n : kTune) vibraphone(track, n.beat * kBeat, n.length * kBeat + 0.25f, midi_hz(n.midi), 0.24f);
  return track.take();
}

}  // namespace dusk::assets
