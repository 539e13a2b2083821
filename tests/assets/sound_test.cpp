// The shipped sounds as a player hears them: the samples the generator makes are finite, and
// decoded from the generated MP3 files every effect is about as loud as every other, nothing
// reaches full scale, and the theme is heard from its first second to its last and joins its
// own start without a click.

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "assets/generator/sound.h"
#include "assets/manifest.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kSet = DUSK_TEST_ASSETS_DIR;
constexpr std::string_view kTheme = "duskledgermain.mp3";

// Mono samples in [-1, 1) at 44.1 kHz, as a player decodes the file; empty when it does not
// decode.
std::vector<float> decode(const fs::path& file) {
  static const int ready = mpg123_init();
  EXPECT_EQ(ready, MPG123_OK);
  int error = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &error);
  if (!h) {
    ADD_FAILURE() << "mpg123_new: " << mpg123_plain_strerror(error);
    return {};
  }
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h);
  mpg123_format(h, kSampleRate, MPG123_MONO, MPG123_ENC_SIGNED_16);
  std::vector<float> out;
  if (mpg123_open(h, file.c_str()) != MPG123_OK) {
    ADD_FAILURE() << file << ": " << mpg123_strerror(h);
    mpg123_delete(h);
    return {};
  }
  std::vector<unsigned char> buffer(16384);
  for (;;) {
    std::size_t got = 0;
    const int r = mpg123_read(h, buffer.data(), buffer.size(), &got);
    const auto* pcm = reinterpret_cast<const short*>(buffer.data());
    for (std::size_t i = 0; i < got / 2; ++i) out.push_back(pcm[i] / 32768.0f);
    if (r == MPG123_DONE) break;
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
      ADD_FAILURE() << file << ": " << mpg123_strerror(h);
      break;
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  return out;
}

double rms_dbfs(std::span<const float> s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() || sum == 0 ? -INFINITY : 10 * std::log10(sum / static_cast<double>(s.size()));
}

double peak_of(std::span<const float> s) {
  double m = 0;
  for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
  return m;
}

std::vector<std::string> sound_names() {
  std::vector<std::string> out;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.kind == AssetKind::kSound) out.push_back(e.name);
  }
  return out;
}

// A decoded sample this close to full scale was clipped by the encoder or the synthesis.
constexpr double kClipped = 32700.0 / 32768;

TEST(Sounds, TheSynthesisedSamplesAreFiniteAndBelowFullScale) {
  for (const std::string& name : sound_names()) {
    const std::vector<float> s = synthesize(name);
    ASSERT_FALSE(s.empty()) << name;
    const auto broken = std::find_if(s.begin(), s.end(), [](float v) { return !std::isfinite(v); });
    EXPECT_EQ(broken, s.end()) << name << " has a non-finite sample at " << (broken - s.begin());
    EXPECT_LT(peak_of(s), 0.95) << name;
  }
}

TEST(Sounds, EveryEffectIsWithinSixDecibelsOfEveryOtherAndNoneClips) {
  std::map<double, std::string> by_loudness;
  for (const std::string& name : sound_names()) {
    const std::vector<float> s = decode(kSet / name);
    ASSERT_GT(s.size(), static_cast<std::size_t>(kSampleRate / 20)) << name;
    const double rms = rms_dbfs(s), peak = peak_of(s);
    std::printf("%-20s %6.2f s  RMS %6.1f dBFS  peak %6.1f dBFS\n", name.c_str(),
                static_cast<double>(s.size()) / kSampleRate, rms, 20 * std::log10(peak));
    EXPECT_LT(peak, kClipped) << name << " clips";
    if (name != kTheme) by_loudness.emplace(rms, name);
  }
  ASSERT_EQ(by_loudness.size(), sound_names().size() - 1);
  const auto& [quietest_rms, quietest] = *by_loudness.begin();
  const auto& [loudest_rms, loudest] = *by_loudness.rbegin();
  EXPECT_LE(loudest_rms - quietest_rms, 6.0) << loudest << " at " << loudest_rms << " dBFS against " << quietest
                                             << " at " << quietest_rms << " dBFS";
  EXPECT_GT(quietest_rms, -30.0) << quietest << " is hardly heard";
}

TEST(Sounds, TheThemeIsHeardInEverySecondAndJoinsItsStartWithoutAClick) {
  const std::vector<float> s = decode(kSet / std::string(kTheme));
  const std::size_t second = kSampleRate, step = kSampleRate / 10;
  ASSERT_GE(s.size(), 8 * second) << "the theme should loop over some seconds";
  double quietest = 0;
  std::size_t quietest_at = 0;
  for (std::size_t at = 0; at + second <= s.size(); at += step) {
    const double rms = rms_dbfs(std::span(s).subspan(at, second));
    if (at == 0 || rms < quietest) {
      quietest = rms;
      quietest_at = at;
    }
  }
  EXPECT_GE(quietest, -50.0) << "the second from " << static_cast<double>(quietest_at) / kSampleRate
                             << " s is silent";
  EXPECT_LT(peak_of(s), kClipped);
  // The player goes from the last sample straight to the first: both ends must be at rest, or
  // the jump between them is heard as a click at every loop.
  const std::size_t edge = kSampleRate / 200;  // 5 ms
  EXPECT_LT(rms_dbfs(std::span(s).first(edge)), -40.0) << "the theme starts on a step";
  EXPECT_LT(rms_dbfs(std::span(s).last(edge)), -40.0) << "the theme stops on a step";
  EXPECT_LT(std::fabs(s.back() - s.front()), 0.01);
}

}  // namespace
}  // namespace dusk::assets
