#pragma once

#include <string_view>

namespace dusk {

// The audio engine the game drives: one background-music track and one-shot effects.
// File names are asset names ("findclue.mp3"); the backend resolves them.
class Audio {
 public:
  virtual ~Audio() = default;
  // Starts a track, replacing the one playing.
  virtual void play_music(std::string_view file, bool loop) = 0;
  virtual void pause_music() = 0;
  virtual void resume_music() = 0;
  // 0 to 1; applies to the current track and to later ones.
  virtual void set_music_volume(float volume) = 0;
  virtual float music_volume() const = 0;
  // A one-shot effect at the shared effects volume.
  virtual void play_effect(std::string_view file) = 0;
  virtual void set_effects_volume(float volume) = 0;
  virtual float effects_volume() const = 0;
};

// Silent audio that only keeps the volumes; for tools and benchmarks.
class NullAudio final : public Audio {
 public:
  void play_music(std::string_view, bool) override {}
  void pause_music() override {}
  void resume_music() override {}
  void set_music_volume(float v) override { music_ = v; }
  float music_volume() const override { return music_; }
  void play_effect(std::string_view) override {}
  void set_effects_volume(float v) override { effects_ = v; }
  float effects_volume() const override { return effects_; }

 private:
  float music_ = 1.0f;
  float effects_ = 1.0f;
};

}  // namespace dusk
