#include "hosts/web/web_backends.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/ports/file_settings_store.h"
#include "hosts/android/java_methods.h"

namespace dusk::web {

namespace {

// clang-format off
EM_JS(void, js_console_log, (const char* text, int size), {
  console.log(UTF8ToString(text, size));
});
EM_JS(void, js_audio_play_music, (const char* path, int loop), {
  if (Module.duskAudio) Module.duskAudio.playMusic(UTF8ToString(path), !!loop);
});
EM_JS(void, js_audio_pause_music, (), {
  if (Module.duskAudio) Module.duskAudio.pauseMusic();
});
EM_JS(void, js_audio_resume_music, (), {
  if (Module.duskAudio) Module.duskAudio.resumeMusic();
});
EM_JS(void, js_audio_music_volume, (float v), {
  if (Module.duskAudio) Module.duskAudio.setMusicVolume(v);
});
EM_JS(void, js_audio_play_effect, (const char* path), {
  if (Module.duskAudio) Module.duskAudio.playEffect(UTF8ToString(path));
});
EM_JS(void, js_audio_effects_volume, (float v), {
  if (Module.duskAudio) Module.duskAudio.setEffectsVolume(v);
});
// 1: there, 0: absent, -1: no localStorage (blocked, or a sandboxed frame).
EM_JS(int, js_storage_get, (const char* key, char** out), {
  var text;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -1;
  }
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  HEAPU32[out >> 2] = buffer;
  return 1;
});
EM_JS(int, js_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

void ConsoleLog::write(std::string_view line) { js_console_log(line.data(), static_cast<int>(line.size())); }

std::string WebAudio::path(std::string_view file) const { return assets_dir_ + "/" + std::string(file); }
void WebAudio::play_music(std::string_view file, bool loop) { js_audio_play_music(path(file).c_str(), loop ? 1 : 0); }
void WebAudio::pause_music() { js_audio_pause_music(); }
void WebAudio::resume_music() { js_audio_resume_music(); }
void WebAudio::set_music_volume(float v) {
  music_volume_ = std::clamp(v, 0.0f, 1.0f);
  js_audio_music_volume(music_volume_);
}
void WebAudio::play_effect(std::string_view file) { js_audio_play_effect(path(file).c_str()); }
void WebAudio::set_effects_volume(float v) {
  effects_volume_ = std::clamp(v, 0.0f, 1.0f);
  js_audio_effects_volume(effects_volume_);
}

LocalStorageStore::LocalStorageStore(Log& log) : log_(log) {
  const std::string item(kItem);
  char* raw = nullptr;
  const int found = js_storage_get(item.c_str(), &raw);
  if (found < 0) {
    available_ = false;
    log_format(log_, "web: this page may not use localStorage; progress lasts only until it is closed");
    return;
  }
  if (found == 0) return;
  const std::string text(raw);
  std::free(raw);
  if (!FileSettingsStore::decode(text, values_)) {
    values_.clear();
    // Kept aside rather than overwritten by the next flush: someone may want it back.
    js_storage_set((item + ".corrupt").c_str(), text.c_str());
    log_format(log_,
               "web: the stored progress under \"%s\" is damaged or not ours; read as absent (kept as %s.corrupt)",
               item.c_str(), item.c_str());
  }
}

void LocalStorageStore::set_int(std::string_view key, int value) {
  if (key.empty()) return;
  values_.insert_or_assign(std::string(key), value);
}

bool LocalStorageStore::flush() {
  if (!available_) return false;
  const std::string item(kItem);
  if (js_storage_set(item.c_str(), FileSettingsStore::encode(values_).c_str())) return true;
  // Quota or privacy settings: the values stay in memory and the next flush tries again.
  if (!reported_failure_) log_format(log_, "web: localStorage refused the progress; kept in memory for now");
  reported_failure_ = true;
  return false;
}

bool WebHostBridge::request(HostService service, std::optional<std::int64_t> score) {
  if (trace_) trace_(context_, android::describe_java_call(service, score) + " missing");
  return false;
}

}  // namespace dusk::web
