#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ports/audio.h"
#include "engine/ports/log.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace dusk::desktop {

// Audio through SDL2_mixer: one music track and effect chunks decoded once per file.
// Without an audio device it logs that once and goes on silently, still keeping the volumes
// so the game sees what it set. A file that is missing or cannot be decoded is logged once and
// skipped from then on.
class SdlAudio final : public Audio {
 public:
  SdlAudio(std::string assets_dir, Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play_music(std::string_view file, bool loop) override;
  void pause_music() override;
  void resume_music() override;
  void set_music_volume(float volume) override;
  float music_volume() const override { return music_volume_; }
  void play_effect(std::string_view file) override;
  void set_effects_volume(float volume) override;
  float effects_volume() const override { return effects_volume_; }

  bool has_device() const { return open_; }
  // Effect files decoded so far (each at most once).
  std::size_t cached_effects() const { return chunks_.size(); }
  const std::string& current_music() const { return music_file_; }
  // The mixer channel the last effect went to, -1 when none played.
  int last_effect_channel() const { return last_channel_; }

  // 0-1 to SDL_mixer's 0-128.
  static int mixer_volume(float volume);

 private:
  std::string path_of(std::string_view file) const;
  void report_once(std::string_view file, const char* what);

  std::string assets_dir_;
  Log& log_;
  bool open_ = false;
  _Mix_Music* music_ = nullptr;
  std::string music_file_;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the file failed, do not retry
  std::set<std::string, std::less<>> reported_;
  int last_channel_ = -1;
};

}  // namespace dusk::desktop
