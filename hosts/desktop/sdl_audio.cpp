#include "hosts/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dusk::desktop {

namespace {

// Holds stderr in a temporary file while the audio device is probed. With no sound card, ALSA
// writes a screenful of its own errors there before SDL says no; they belong in the log, after
// the one plain line the player gets.
class HeldStderr {
 public:
  HeldStderr() {
    std::fflush(stderr);
    sink_ = std::tmpfile();
    saved_ = sink_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(sink_), STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
  }
  ~HeldStderr() { release(); }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Puts stderr back and returns what was written meanwhile, a line each.
  std::vector<std::string> release() {
    std::vector<std::string> lines;
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      std::rewind(sink_);
      char buf[512];
      while (std::fgets(buf, sizeof buf, sink_)) {
        std::string l = buf;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (!l.empty()) lines.push_back(std::move(l));
      }
    }
    if (sink_) std::fclose(sink_);
    sink_ = nullptr;
    return lines;
  }

 private:
  std::FILE* sink_ = nullptr;
  int saved_ = -1;
};

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kMixChannels = 16;  // effects that may overlap
}  // namespace

SdlAudio::SdlAudio(std::string assets_dir, Log& log) : assets_dir_(std::move(assets_dir)), log_(log) {
  HeldStderr held;
  auto report = [&](const char* why) {
    const std::vector<std::string> said = held.release();
    log_format(log_, "audio: no audio device (%s); running silent", why);
    for (const std::string& l : said) log_format(log_, "audio:   %s", l.c_str());
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    report(SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
    report(Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  for (const std::string& l : held.release()) log_format(log_, "audio: %s", l.c_str());
  Mix_AllocateChannels(kMixChannels);
  open_ = true;
  Mix_VolumeMusic(mixer_volume(music_volume_));
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::mixer_volume(float volume) {
  if (!(volume >= 0)) volume = 0;  // NaN too
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

std::string SdlAudio::path_of(std::string_view file) const {
  if (assets_dir_.empty()) return std::string(file);
  std::string p = assets_dir_;
  if (p.back() != '/') p += '/';
  return p + std::string(file);
}

void SdlAudio::report_once(std::string_view file, const char* what) {
  if (!reported_.insert(std::string(file)).second) return;
  log_format(log_, "audio: cannot %s \"%.*s\" (%s); skipping it", what, static_cast<int>(file.size()), file.data(),
             Mix_GetError());
}

void SdlAudio::play_music(std::string_view file, bool loop) {
  if (!open_) return;
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    music_file_.clear();
  }
  if (reported_.count(file)) return;
  music_ = Mix_LoadMUS(path_of(file).c_str());
  if (!music_) {
    report_once(file, "load the music");
    return;
  }
  music_file_ = std::string(file);
  // SDL_mixer counts passes: -1 forever, 1 once.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) report_once(file, "play the music");
  Mix_VolumeMusic(mixer_volume(music_volume_));
}

void SdlAudio::pause_music() {
  if (open_) Mix_PauseMusic();
}

void SdlAudio::resume_music() {
  if (open_) Mix_ResumeMusic();
}

void SdlAudio::set_music_volume(float volume) {
  music_volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(mixer_volume(music_volume_));
}

void SdlAudio::play_effect(std::string_view file) {
  if (!open_) return;
  auto it = chunks_.find(std::string(file));
  if (it == chunks_.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(path_of(file).c_str());  // any format the mixer decodes, MP3 too
    if (!chunk) report_once(file, "load the sound");
    it = chunks_.emplace(std::string(file), chunk).first;
  }
  if (!it->second) return;
  // The volume in force now goes on the chunk before it starts, so no sample plays louder.
  Mix_VolumeChunk(it->second, mixer_volume(effects_volume_));
  const int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel < 0) return;  // every channel busy: this one is dropped, as a phone would
  last_channel_ = channel;
}

void SdlAudio::set_effects_volume(float volume) {
  effects_volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (!open_) return;
  // The mixer reads a chunk's volume on every pass, so this reaches effects already playing:
  // muting silences a whistle at once, as on the phone.
  const int v = mixer_volume(effects_volume_);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_VolumeChunk(chunk, v);
}

}  // namespace dusk::desktop
