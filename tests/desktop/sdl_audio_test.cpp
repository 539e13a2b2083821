// SDL2_mixer audio on SDL's dummy driver: one music track, cached effects at the shared effects
// volume, bad files skipped with one log line, and silence without a device.
#include "hosts/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace dusk::desktop {
namespace {

namespace fs = std::filesystem;

// Keeps its own copy of each line, because a string_view need not outlive the call. count() gives
// the number of lines that contain the text, so a line with two matches still counts once.
class CaptureLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  int count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// A short 16-bit mono tone as a WAV file, which the mixer decodes as music and as a chunk.
void write_tone(const fs::path& path, double seconds) {
  const int rate = 22050;
  // 2.0 s gives 44100 samples and 0.2 s gives 4410, each two bytes long in the file.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the bytes in host order. WAV fields are little-endian, so the file is valid
  // only when made on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of
  // the data header, then the samples. Two seconds give 36 + 88200 = 88236.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain PCM; the next field is the channel count.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The sine goes through int16_t first, because converting a negative floating-point value
  // straight to an unsigned type is undefined.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// Each test gets a fresh directory with two playable tones and one undecodable file. The log
// belongs to the fixture, so it outlives the SdlAudio that a test body creates with a reference to
// it.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the template must be a writable string,
    // and the real path is known only after the call.
    std::string templ = (fs::temp_directory_path() / "dusk-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    write_tone(dir_ / "theme.wav", 2.0);
    write_tone(dir_ / "click.wav", 0.2);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(dir_ / "broken.mp3") << "this is not an mp3 file at all";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  CaptureLog log_;
};

TEST_F(SdlAudioTest, MusicPlaysPausesResumesWithItsVolume) {
  SdlAudio audio(dir_.string(), log_);
  ASSERT_TRUE(audio.has_device()) << (log_.lines.empty() ? "" : log_.lines.front());
  audio.set_music_volume(0.5f);
  audio.play_music("theme.wav", true);
  EXPECT_EQ(audio.current_music(), "theme.wav");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Passing -1 asks the mixer for its volume without changing it. 0.5 of MIX_MAX_VOLUME (128) is
  // 64.
  EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "a volume set before the track applies to it";
  audio.pause_music();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.resume_music();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  audio.set_music_volume(1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  audio.set_music_volume(0.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "volume 0 is silence, not a stop";
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(SdlAudioTest, VolumesAreClampedToTheMixerRange) {
  // given is the value passed in, kept what the getter must return, and mixer the same on
  // SDL_mixer's scale of 0 to 128: 0.25 becomes 32, and 2.0 is cut to 1.0 and becomes 128.
  struct Case {
    float given;
    float kept;
    int mixer;
  };
  SdlAudio audio(dir_.string(), log_);
  // NaN is false in every ordered comparison, so a clamp built on comparisons alone could let it
  // through; here it must count as 0.
  for (const Case c : {Case{0.25f, 0.25f, 32}, Case{2.0f, 1.0f, 128}, Case{-1.0f, 0.0f, 0},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0}}) {
    audio.set_music_volume(c.given);
    EXPECT_EQ(audio.music_volume(), c.kept) << c.given;
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.given;
    audio.set_effects_volume(c.given);
    EXPECT_EQ(audio.effects_volume(), c.kept) << c.given;
  }
}

TEST_F(SdlAudioTest, EffectsAreDecodedOnceAndPlayAtTheEffectsVolume) {
  SdlAudio audio(dir_.string(), log_);
  ASSERT_TRUE(audio.has_device());
  audio.set_effects_volume(0.5f);
  audio.play_effect("click.wav");
  ASSERT_GE(audio.last_effect_channel(), 0);
  Mix_Chunk* chunk = Mix_GetChunk(audio.last_effect_channel());
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(Mix_VolumeChunk(chunk, -1), 64);
  audio.set_effects_volume(0.0f);
  audio.play_effect("click.wav");
  EXPECT_EQ(audio.cached_effects(), 1u);
  // Comparing pointers proves the reuse: a second decode would give another chunk while the first
  // is still cached.
  EXPECT_EQ(Mix_GetChunk(audio.last_effect_channel()), chunk) << "the same decoded chunk is reused";
  EXPECT_EQ(Mix_VolumeChunk(chunk, -1), 0);
}

// Muting while an effect still sounds must silence it at once, not from the next effect on.
TEST_F(SdlAudioTest, TheEffectsVolumeReachesEffectsAlreadyPlaying) {
  SdlAudio audio(dir_.string(), log_);
  ASSERT_TRUE(audio.has_device());
  audio.play_effect("theme.wav");  // two seconds: still playing when the volume changes
  // Remember the channel now, since the next play_effect changes what last_effect_channel()
  // returns.
  const int whistle = audio.last_effect_channel();
  audio.play_effect("click.wav");
  ASSERT_GE(whistle, 0);
  // The first effect still sounds, so the second needs another channel. On a shared channel the
  // checks below would look at one effect twice.
  ASSERT_NE(audio.last_effect_channel(), whistle);
  audio.set_effects_volume(0.0f);
  // The effect must still be playing at volume 0, or turning the sound up again would have nothing
  // to reach.
  ASSERT_EQ(Mix_Playing(whistle), 1);
  EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(whistle), -1), 0) << "an earlier effect is silenced too";
  EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(audio.last_effect_channel()), -1), 0);
  audio.set_effects_volume(1.0f);
  EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(whistle), -1), MIX_MAX_VOLUME) << "sound back on reaches it as well";
}

TEST_F(SdlAudioTest, MissingAndBrokenFilesAreLoggedOnceAndSkipped) {
  SdlAudio audio(dir_.string(), log_);
  ASSERT_TRUE(audio.has_device());
  audio.play_music("theme.wav", true);
  // Three rounds of requests for the same names must leave one line per name, so a failure has to
  // be remembered between calls.
  for (int i = 0; i < 3; ++i) {
    audio.play_effect("nope.mp3");
    audio.play_effect("broken.mp3");
    audio.play_music("gone.mp3", false);
  }
  EXPECT_EQ(log_.count("\"nope.mp3\""), 1);
  EXPECT_EQ(log_.count("\"broken.mp3\""), 1);
  EXPECT_EQ(log_.count("\"gone.mp3\""), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "a missing track replaces the old one with silence";
  EXPECT_TRUE(audio.current_music().empty());
  audio.play_music("theme.wav", false);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "a good track plays after a bad one";
}

// The generated background music is a real MP3; Debian's mixer decodes it.
TEST_F(SdlAudioTest, GeneratedMp3MusicAndEffectsDecode) {
  SdlAudio audio(DUSK_TEST_ASSETS_DIR, log_);
  ASSERT_TRUE(audio.has_device());
  audio.play_music("duskledgermain.mp3", true);
  EXPECT_EQ(audio.current_music(), "duskledgermain.mp3");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio.play_effect("findclue.mp3");
  // Only the effect is counted here; the music track is not part of the effects cache.
  EXPECT_EQ(audio.cached_effects(), 1u);
  EXPECT_GE(audio.last_effect_channel(), 0);
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(SdlAudioTest, WithoutADeviceItRunsSilentAndKeepsVolumes) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copy the value before setenv, which may invalidate the pointer that getenv returned. An empty
  // optional records that the variable was not set at all.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner scope destroys this object before the driver variable is put back.
    SdlAudio audio(dir_.string(), log_);
    EXPECT_FALSE(audio.has_device());
    EXPECT_EQ(log_.count("no audio device"), 1);
    audio.play_music("theme.wav", true);
    audio.pause_music();
    audio.resume_music();
    audio.play_effect("click.wav");
    audio.set_music_volume(0.3f);
    audio.set_effects_volume(0.7f);
    EXPECT_FLOAT_EQ(audio.music_volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.effects_volume(), 0.7f);
    // Without a device the effect is not even decoded, so the cache stays empty.
    EXPECT_EQ(audio.cached_effects(), 0u);
  }
  // Unset and set-to-empty are different states, so a variable that was absent is removed again;
  // later tests in this process then see the driver they started with.
  if (saved) {
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace dusk::desktop
