#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "engine/ports/audio.h"
#include "engine/ports/log.h"

namespace dusk::android {

// The engine's audio over JNI: static methods of the app's audio class
// (com.quillnestgames.duskledger.DuskAudio, MediaPlayer and SoundPool on a phone):
//
//   playMusic(String path, boolean loop)   pauseMusic()   resumeMusic()
//   setMusicVolume(float)   playEffect(String path)   setEffectsVolume(float)
//
// Files go out as full paths in the assets folder, which is where the host unpacked them.
// The class comes from JNI_OnLoad (the only place its loader is reachable); the methods are
// looked up once here. A missing class or method is logged once and its calls are skipped;
// an exception thrown by one is logged and cleared. The volumes are kept here as well, so the
// game reads back what it set even when nothing can be heard.
class JniAudio final : public Audio {
 public:
  // `audio_class` is a global reference, or null when the app has no such class.
  JniAudio(JavaVM* vm, jclass audio_class, std::string assets_dir, Log& log);

  void play_music(std::string_view file, bool loop) override;
  void pause_music() override;
  void resume_music() override;
  void set_music_volume(float volume) override;
  float music_volume() const override { return music_volume_; }
  void play_effect(std::string_view file) override;
  void set_effects_volume(float volume) override;
  float effects_volume() const override { return effects_volume_; }

 private:
  struct Method {
    const char* name;
    const char* signature;
    jmethodID id = nullptr;
  };
  enum Index { kPlayMusic, kPauseMusic, kResumeMusic, kSetMusicVolume, kPlayEffect, kSetEffectsVolume, kCount };

  // The env to call `m` with, or null when the call is to be skipped.
  JNIEnv* env_for(const Method& m);
  void call(Index i, const jvalue* args = nullptr);
  void call_with_path(Index i, std::string_view file, const jvalue* more = nullptr);
  std::string path_of(std::string_view file) const;

  JavaVM* vm_;
  jclass class_;
  std::string assets_dir_;
  Log& log_;
  Method methods_[kCount] = {
      {"playMusic", "(Ljava/lang/String;Z)V"},
      {"pauseMusic", "()V"},
      {"resumeMusic", "()V"},
      {"setMusicVolume", "(F)V"},
      {"playEffect", "(Ljava/lang/String;)V"},
      {"setEffectsVolume", "(F)V"},
  };
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
};

}  // namespace dusk::android
