/*
 * Builds short mono sounds from sine tones and seeded noise, and turns sample lists into MP3
 * bytes. The sound functions start from a silent buffer of fixed length and write or add into it,
 * so overlapping tones mix. synthesize picks one by file name and passes it through normalise;
 * encode_mp3 is a separate step that takes any sample list at kSampleRate. The generators share no
 * state, whereas encoding runs one call at a time under a lock.
 */
#include "assets/generator/sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <numbers>

namespace dusk::assets {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Equal temperament: note 69 is 440 Hz and 12 steps double the pitch, so 81 is 880 Hz and 57 is
// 220 Hz.
float midi_hz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

std::vector<float> silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

// Adds a decaying tone with a few partials at `start` seconds.
void add_tone(std::vector<float>& out, float start, float length, float hz, float gain, float decay,
              std::initializer_list<float> partials = {1.0f}) {
  const std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t n = static_cast<std::size_t>(length * kSampleRate);
  // A tone that would run past the buffer is cut there, so the buffer's length fixes the sound's
  // length.
  for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // A 4 ms rise from zero and a 10 ms fall back to zero keep the tone from starting or stopping
    // with a click.
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, (length - t) / 0.01f);
    float v = 0;
    int k = 1;
    // The position in the list is the harmonic number, so a zero skips one: {1, 0, 0.25} sounds
    // the base pitch and its third harmonic.
    for (float p : partials) v += p * std::sin(kTau * hz * k++ * t);
    // The decay is a rate per second: at 45 the level drops to about 37% after 1/45 s, or 22 ms.
    out[s0 + i] += gain * attack * release * std::exp(-decay * t) * v;
  }
}

// Small deterministic noise source (the sounds must be the same bytes on every build).
class Noise {
 public:
  // A 32-bit xorshift step, then the state is scaled from its unsigned range to between -1 and 1.
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  // Must not be zero, since shifts and xors would keep it there. Each new Noise starts here and
  // repeats the same sequence.
  std::uint32_t state_ = 0x12345678U;
};

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0) {
    for (float& v : s) v *= peak / m;
  }
}

std::vector<float> button_tap() {
  std::vector<float> s = silence(0.12f);
  add_tone(s, 0, 0.12f, 1400, 0.8f, 45, {1.0f, 0.3f});
  return s;
}

std::vector<float> soft_touch() {
  std::vector<float> s = silence(0.1f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The phase is hz times t, so the heard pitch falls twice as fast as hz: from 700 to 300 Hz
    // over the 0.1 s, while hz itself ends at 500.
    const float hz = 700 - 2000 * t;
    s[i] = 0.7f * std::exp(-30 * t) * std::sin(kTau * hz * t);
  }
  return s;
}

std::vector<float> two_note_blip() {
  std::vector<float> s = silence(0.3f);
  add_tone(s, 0.0f, 0.13f, 660, 0.6f, 12, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
  // Starts the moment the first note ends, a fifth higher (990 / 660 = 1.5), and fills the buffer:
  // 0.13 + 0.17 = 0.3 s.
  add_tone(s, 0.13f, 0.17f, 990, 0.6f, 12, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
  return s;
}

// A rising bell arpeggio for a found clue.
std::vector<float> chime() {
  std::vector<float> s = silence(0.8f);
  const int notes[] = {84, 88, 91, 96};
  // Each note is shortened by its own delay, so all four ring until 0.8 s; the last starts at 0.27
  // s and lasts 0.53 s.
  for (int i = 0; i < 4; ++i) add_tone(s, i * 0.09f, 0.8f - i * 0.09f, midi_hz(notes[i]), 0.4f, 6, {1.0f, 0.0f, 0.25f});
  return s;
}

// A police whistle: a high trilling tone with breath.
std::vector<float> whistle() {
  std::vector<float> s = silence(1.2f);
  Noise noise;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The smallest of the three wins: a 30 ms fade in, full level, then an 80 ms fade out.
    const float env = std::min({1.0f, t / 0.03f, (1.2f - t) / 0.08f});
    const float hz = 2800 + 220 * std::sin(kTau * 24 * t);
    // The pitch swings between 2580 and 3020 Hz, so the phase is summed sample by sample.
    // Multiplying the changing hz by t would make the swing grow as the sound goes on.
    phase += kTau * hz / kSampleRate;
    s[i] = env * (0.7f * std::sin(phase) + 0.06f * noise.next());
  }
  return s;
}

// Two metallic clanks: the cell door and the key.
std::vector<float> lock_up() {
  std::vector<float> s = silence(0.9f);
  Noise noise;
  for (float at : {0.0f, 0.38f}) {
    // The three pitches are not whole multiples of each other, which gives the metallic ring, and
    // so each needs its own call. Higher ones die away faster.
    add_tone(s, at, 0.5f, 320, 0.5f, 9, {1.0f});
    add_tone(s, at, 0.5f, 835, 0.3f, 12, {1.0f});
    add_tone(s, at, 0.4f, 1290, 0.25f, 16, {1.0f});
    const std::size_t s0 = static_cast<std::size_t>(at * kSampleRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.04f * kSampleRate); ++i) {
      // A 40 ms noise burst fading linearly to mark the impact. There is no bounds check: the
      // later hit ends its burst at 0.42 s, well inside the 0.9 s buffer, and moved or added hits
      // must stay inside too.
      s[s0 + i] += 0.6f * noise.next() * (1 - i / (0.04f * kSampleRate));
    }
  }
  return s;
}

// The main theme: 16 bars at 120 bpm in A minor, 16 s exactly, silent at both ends so the loop
// joins without a click.
std::vector<float> main_theme() {
  constexpr float kBeat = 0.5f;
  constexpr int kBeats = 32;
  std::vector<float> s = silence(kBeats * kBeat);
  struct Note {
    int midi;
    float beats;
  };
  // The lengths add up to 32 beats, matching kBeats; notes beyond that would fall off the end of
  // the buffer.
  const Note melody[] = {
      {69, 1},    {72, 1},    {76, 1.5f}, {74, 0.5f}, {72, 1}, {71, 1}, {69, 2},    {67, 1},    {69, 1},
      {71, 1.5f}, {72, 0.5f}, {74, 2},    {0, 2},     {76, 1}, {77, 1}, {76, 1.5f}, {74, 0.5f}, {72, 1},
      {74, 1},    {76, 2},    {72, 1},    {71, 1},    {69, 1}, {68, 1}, {69, 3},    {0, 1},
  };
  float at = 0;
  for (const Note& n : melody) {
    // Note 0 is a rest that only moves the time on. Sounding 95% of the length separates repeated
    // notes: one beat sounds for 0.475 s of its 0.5 s.
    if (n.midi) add_tone(s, at, n.beats * kBeat * 0.95f, midi_hz(n.midi), 0.35f, 1.6f, {1.0f, 0.35f, 0.12f});
    at += n.beats * kBeat;
  }
  const int bass[] = {45, 41, 43, 40, 45, 41, 38, 40};  // one root every four beats
  for (int bar = 0; bar < 8; ++bar) {
    for (int half = 0; half < 2; ++half) {
      // Each root is struck twice, on the first and third of its four beats, for 0.9 s each; the
      // last ends at 15.9 s, before the loop point.
      add_tone(s, bar * 4 * kBeat + half * 2 * kBeat, 2 * kBeat * 0.9f, midi_hz(bass[bar]), 0.3f, 1.2f, {1.0f, 0.5f});
    }
  }
  Noise noise;
  for (int beat = 0; beat < kBeats; ++beat) {
    const std::size_t s0 = static_cast<std::size_t>((beat + 0.5f) * kBeat * kSampleRate);
    for (std::size_t i = 0; i < 2000 && s0 + i < s.size(); ++i)
      s[s0 + i] += 0.05f * noise.next() * std::exp(-i / 300.0f);
  }
  return s;
}

}  // namespace

// Names must match exactly, odd spellings included, because the asset manifest lists the same
// strings. An unknown name leaves the list empty, and normalise passes that through.
std::vector<float> synthesize(std::string_view name) {
  std::vector<float> s;
  if (name == "buttontap.mp3")
    s = button_tap();
  else if (name == "touch.mp3")
    s = soft_touch();
  else if (name == "when tap any.mp3")
    s = two_note_blip();
  else if (name == "findclue.mp3")
    s = chime();
  else if (name == "polic witsal.mp3")
    s = whistle();
  else if (name == "lockupsound.mp3")
    s = lock_up();
  else if (name == "duskledgermain.mp3")
    s = main_theme();
  normalise(s, 0.8f);
  return s;
}

std::vector<std::uint8_t> encode_mp3(const std::vector<float>& samples, int kbps, std::string* error) {
  // libmp3lame fills shared tables on first use without locking; the generator's workers take
  // turns, which costs nothing for a handful of short sounds.
  static std::mutex encoder_lock;
  std::lock_guard<std::mutex> hold(encoder_lock);
  // From here on, every way out must close the handle; only a failed lame_init has nothing to
  // close.
  lame_t lame = lame_init();
  if (!lame) {
    if (error) *error = "lame_init failed";
    return {};
  }
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kSampleRate);
  lame_set_out_samplerate(lame, kSampleRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  // Without this LAME would put an information frame ahead of the audio.
  lame_set_bWriteVbrTag(lame, 0);
  std::vector<std::uint8_t> out;
  // Checks and applies the settings above, so it must follow them and come before any encoding.
  if (lame_init_params(lame) < 0) {
    if (error) *error = "lame_init_params failed";
    lame_close(lame);
    return {};
  }
  std::vector<short> pcm(samples.size());
  // Clamping first keeps values beyond 1 from wrapping round in a 16-bit sample; 0.8 becomes
  // 26214.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float v) { return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); });
  // LAME's documented worst case, 1.25 bytes per sample plus 7200; the 7200 also leaves room for
  // the flush.
  std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
  const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buffer.data(),
                                   static_cast<int>(buffer.size()));
  if (n < 0) {
    if (error) *error = "lame_encode_buffer failed (" + std::to_string(n) + ")";
    lame_close(lame);
    return {};
  }
  // Copied out before the flush, which reuses the same buffer.
  out.assign(buffer.begin(), buffer.begin() + n);
  // LAME holds back samples until a frame is full; without the flush the end of the sound would be
  // missing.
  const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
  lame_close(lame);
  if (tail < 0) {
    if (error) *error = "lame_encode_flush failed";
    return {};
  }
  out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
  return out;
}

}  // namespace dusk::assets
