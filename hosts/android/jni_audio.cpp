/*
 * Turns the engine's audio requests into static Java calls. The constructor fills in the ids of
 * the method table, and each request then picks its row by Index, so enum and table must keep the
 * same order. Requests that name a file pass through call_with_path, which builds the Java string
 * before handing on to call.
 */
#include "hosts/android/jni_audio.h"

#include "hosts/android/jni_env.h"

namespace dusk::android {

JniAudio::JniAudio(JavaVM* vm, jclass audio_class, std::string assets_dir, Log& log)
    : vm_(vm), class_(audio_class), assets_dir_(std::move(assets_dir)), log_(log) {
  if (!class_) return;  // JNI_OnLoad has already said so
  JNIEnv* env = current_env(vm_, log_);
  if (!env) return;
  for (Method& m : methods_) {
    m.id = env->GetStaticMethodID(class_, m.name, m.signature);
    if (!m.id) {
      // The pending exception must go before the next lookup, as JNI forbids most calls while one
      // is pending.
      env->ExceptionClear();  // NoSuchMethodError
      log_format(log_, "audio: %s %s missing; not played", m.name, m.signature);
    }
  }
}

JNIEnv* JniAudio::env_for(const Method& m) { return class_ && m.id ? current_env(vm_, log_) : nullptr; }

void JniAudio::call(Index i, const jvalue* args) {
  const Method& m = methods_[i];
  JNIEnv* env = env_for(m);
  if (!env) return;
  env->CallStaticVoidMethodA(class_, m.id, args);
  if (env->ExceptionCheck()) log_format(log_, "audio: %s threw %s; cleared", m.name, take_exception(env).c_str());
}

void JniAudio::call_with_path(Index i, std::string_view file, const jvalue* more) {
  JNIEnv* env = env_for(methods_[i]);
  if (!env) return;
  jstring path = env->NewStringUTF(path_of(file).c_str());
  if (!path) {
    env->ExceptionClear();  // OutOfMemoryError
    return;
  }
  jvalue args[2];
  args[0].l = path;
  // Slot 1 stays unset for playEffect, whose signature takes only the path.
  if (more) args[1] = *more;
  call(i, args);
  // Freed at once, so references do not pile up while native code keeps running.
  env->DeleteLocalRef(path);
}

std::string JniAudio::path_of(std::string_view file) const {
  if (assets_dir_.empty()) return std::string(file);
  std::string out = assets_dir_;
  // Adds a slash only where needed: "a" and "a/" both give "a/b.mp3" for "b.mp3".
  if (out.back() != '/') out += '/';
  out += file;
  return out;
}

void JniAudio::play_music(std::string_view file, bool loop) {
  jvalue looping;
  looping.z = loop ? JNI_TRUE : JNI_FALSE;
  call_with_path(kPlayMusic, file, &looping);
}

void JniAudio::pause_music() { call(kPauseMusic); }
void JniAudio::resume_music() { call(kResumeMusic); }

void JniAudio::set_music_volume(float volume) {
  music_volume_ = volume;
  jvalue v;
  v.f = volume;
  call(kSetMusicVolume, &v);
}

void JniAudio::play_effect(std::string_view file) { call_with_path(kPlayEffect, file); }

void JniAudio::set_effects_volume(float volume) {
  effects_volume_ = volume;
  jvalue v;
  v.f = volume;
  call(kSetEffectsVolume, &v);
}

}  // namespace dusk::android
