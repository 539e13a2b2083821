#include "assets/generator/sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <numbers>

#include "assets/generator/sound_voices.h"

namespace dusk::assets {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Every effect plays at one loudness, so no cue drowns the others; the theme sits a little
// below them. Peaks stay well under full scale, so the encoder's ripple never reaches it.
constexpr float kEffectRmsDbfs = -18.0f;
constexpr float kThemeRmsDbfs = -20.0f;
constexpr float kCeiling = 0.85f;

std::vector<float> button_tap() {
  Track t(0.12f, false);
  tone(t, 0, 0.12f, 1400, 0.8f, 45, {1.0f, 0.3f});
  return t.take();
}

std::vector<float> soft_touch() {
  Track t(0.1f, false);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const float x = static_cast<float>(i) / kSampleRate;
    const float hz = 700 - 2000 * x;
    t.add(i, 0.7f * std::exp(-30 * x) * std::sin(kTau * hz * x));
  }
  return t.take();
}

std::vector<float> two_note_blip() {
  Track t(0.3f, false);
  tone(t, 0.0f, 0.13f, 660, 0.6f, 12, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
  tone(t, 0.13f, 0.17f, 990, 0.6f, 12, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
  return t.take();
}

// A rising bell arpeggio for a found clue.
std::vector<float> chime() {
  Track t(0.8f, false);
  const int notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    tone(t, static_cast<float>(i) * 0.09f, 0.8f - static_cast<float>(i) * 0.09f, midi_hz(notes[i]), 0.4f, 6,
         {1.0f, 0.0f, 0.25f});
  }
  return t.take();
}

// A police whistle: a high trilling tone with breath.
std::vector<float> whistle() {
  Track t(1.2f, false);
  Noise noise;
  float phase = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const float x = static_cast<float>(i) / kSampleRate;
    const float env = std::min({1.0f, x / 0.03f, (1.2f - x) / 0.08f});
    const float hz = 2800 + 220 * std::sin(kTau * 24 * x);
    phase += kTau * hz / kSampleRate;
    t.add(i, env * (0.7f * std::sin(phase) + 0.06f * noise.next()));
  }
  return t.take();
}

// Two metallic clanks: the cell door and the key.
std::vector<float> lock_up() {
  Track t(0.9f, false);
  Noise noise;
  for (float at : {0.0f, 0.38f}) {
    tone(t, at, 0.5f, 320, 0.5f, 9, {1.0f});
    tone(t, at, 0.5f, 835, 0.3f, 12, {1.0f});
    tone(t, at, 0.4f, 1290, 0.25f, 16, {1.0f});
    const std::size_t s0 = at_sample(at), n = at_sample(0.04f);
    for (std::size_t i = 0; i < n; ++i) {
      t.add(s0 + i, 0.6f * noise.next() * (1 - static_cast<float>(i) / static_cast<float>(n)));
    }
  }
  return t.take();
}

}  // namespace

std::vector<float> synthesize(std::string_view name) {
  if (name == "duskledgermain.mp3") {
    std::vector<float> s = theme_music();
    set_loudness(s, kThemeRmsDbfs, kCeiling);
    // The player jumps from the last sample to the first: both ends meet at zero.
    fade_ends(s, 0.004f, 0.025f);
    return s;
  }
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
  set_loudness(s, kEffectRmsDbfs, kCeiling);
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
