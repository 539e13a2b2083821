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
EM_JS(int, js_file_on_its_way, (const char* name), {
  return Module.duskFiles && Module.duskFiles.onItsWay(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, js_file_wanted, (const char* name), {
  if (Module.duskFiles) Module.duskFiles.want(UTF8ToString(name));
});
// 1: there (its UTF-8 bytes, *size of them, in a buffer for free()), 0: absent, -1: no
// localStorage (blocked, or a sandboxed frame). The size comes along: a NUL in a damaged value
// must not cut it.
EM_JS(int, js_storage_get, (const char* key, char** out, int* size), {
  var text;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -1;
  }
  if (text === null) return 0;
  var n = lengthBytesUTF8(text);
  var buffer = _malloc(n + 1);
  stringToUTF8(text, buffer, n + 1);
  HEAPU32[out >> 2] = buffer;
  HEAP32[size >> 2] = n;
  return 1;
});
EM_JS(int, js_storage_set, (const char* key, const char* value, int size), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, size));
    return 1;
  } catch (e) {
    return 0;
  }
});
// Copies the item, the browser string itself and never through the heap, to the first of
// KEY.corrupt, KEY.corrupt.1, ... that is free or already holds the same text. Returns the
// number of that name (0 for KEY.corrupt) and sets *how: 0 the copy was there already,
// 1 copied, 2 moved (with make_room, when no copy fitted beside the item, the item gave way
// to its copy). -1: no copy could be stored and the item is as it was; -2: there is no item.
EM_JS(int, js_storage_keep_aside, (const char* key, int make_room, int* how), {
  var store, name = UTF8ToString(key), text;
  try {
    store = window.localStorage;
    text = store.getItem(name);
  } catch (e) {
    return -1;
  }
  if (text === null) return -2;
  for (var n = 0; n < 1000; ++n) {
    var aside = name + ".corrupt" + (n ? "." + n : ""), there;
    try {
      there = store.getItem(aside);
    } catch (e) {
      return -1;
    }
    if (there === text) {
      HEAP32[how >> 2] = 0;
      return n;
    }
    if (there !== null) continue;
    try {
      store.setItem(aside, text);
      HEAP32[how >> 2] = 1;
      return n;
    } catch (e) {
    }
    if (!make_room) return -1;
    try {
      store.removeItem(name);
      store.setItem(aside, text);
      HEAP32[how >> 2] = 2;
      return n;
    } catch (e) {
      try {
        store.setItem(name, text);
      } catch (e2) {
      }
      return -1;
    }
  }
  return -1;
});
// Another tab wrote the item (or cleared the storage): the store reads it again.
EM_JS(void, js_storage_watch, (const char* key, void* store), {
  var name = UTF8ToString(key);
  var listener = function(e) {
    if (e.key === null || e.key === name) _dusk_web_storage_changed(store);
  };
  (Module.duskStorageListeners = Module.duskStorageListeners || {})[store] = listener;
  window.addEventListener('storage', listener);
});
EM_JS(void, js_storage_unwatch, (void* store), {
  var listeners = Module.duskStorageListeners || {};
  if (listeners[store]) window.removeEventListener('storage', listeners[store]);
  delete listeners[store];
});
// clang-format on

}  // namespace

bool PageFiles::on_its_way(const std::string& file) { return js_file_on_its_way(file.c_str()) != 0; }
void PageFiles::wanted(const std::string& file) { js_file_wanted(file.c_str()); }

// A string_view need not end in a NUL, so its size crosses over with the pointer.
void ConsoleLog::write(std::string_view line) { js_console_log(line.data(), static_cast<int>(line.size())); }

std::string WebAudio::path(std::string_view file) const { return assets_dir_ + "/" + std::string(file); }
// The temporary path string lives until the call returns, and the page's copy is made within it.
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
  const Stored stored = read(values_);
  if (stored == Stored::kUnavailable) {
    available_ = false;
    log_format(log_, "web: this page may not use localStorage; progress lasts only until it is closed");
    return;
  }
  js_storage_watch(item.c_str(), this);
  if (stored != Stored::kDamaged) return;
  // Not ours to delete: someone may want it back. Without a copy it stays where it is until
  // this tab has progress to save.
  std::string aside;
  const Aside kept = keep_aside(false, &aside);
  if (kept == Aside::kThere || kept == Aside::kCopied)
    log_format(log_, "web: the stored progress under \"%s\" is damaged or not ours; read as absent (kept as %s)",
               item.c_str(), aside.c_str());
  else
    log_format(log_,
               "web: the stored progress under \"%s\" is damaged or not ours; read as absent. The browser stored "
               "no copy of it, so it is left as it is until new progress has to be saved",
               item.c_str());
}

LocalStorageStore::~LocalStorageStore() {
  if (available_) js_storage_unwatch(this);
}

LocalStorageStore::Stored LocalStorageStore::read(IntMap& out) const {
  out.clear();
  const std::string item(kItem);
  char* raw = nullptr;
  int size = 0;
  const int found = js_storage_get(item.c_str(), &raw, &size);
  if (found < 0) return Stored::kUnavailable;
  if (found == 0) return Stored::kAbsent;
  const bool good = FileSettingsStore::decode(std::string_view(raw, static_cast<std::size_t>(size)), out);
  std::free(raw);
  if (good) return Stored::kGood;
  out.clear();
  return Stored::kDamaged;
}

LocalStorageStore::Aside LocalStorageStore::keep_aside(bool make_room, std::string* name) {
  int how = 0;
  const int n = js_storage_keep_aside(std::string(kItem).c_str(), make_room ? 1 : 0, &how);
  if (n < 0) return n == -2 ? Aside::kGone : Aside::kNone;
  *name = std::string(kItem) + ".corrupt" + (n > 0 ? "." + std::to_string(n) : std::string());
  return how == 0 ? Aside::kThere : how == 1 ? Aside::kCopied : Aside::kMoved;
}

IntMap LocalStorageStore::merged_over(IntMap stored) const {
  for (const auto& [k, v] : values_) {
    if (changed_.contains(k))
      stored.insert_or_assign(k, v);
    else
      stored.try_emplace(k, v);
  }
  return stored;
}

void LocalStorageStore::set_int(std::string_view key, int value) {
  if (key.empty()) return;
  values_.insert_or_assign(std::string(key), value);
  changed_.emplace(key);
}

void LocalStorageStore::reload() {
  IntMap stored;
  if (!available_ || read(stored) != Stored::kGood) return;
  values_ = merged_over(std::move(stored));
}

bool LocalStorageStore::flush() {
  if (!available_) return false;
  if (changed_.empty()) return true;
  const std::string item(kItem);
  // Another tab may have saved since this one last read the item: merge into what is there.
  IntMap stored;
  const Stored found = read(stored);
  bool dropping = false;
  if (found == Stored::kDamaged) {
    // New progress has to be saved now, so a damaged value that has no copy yet gives way to
    // one; only when no copy can be stored at all is it given up for the progress.
    std::string aside;
    const Aside kept = keep_aside(true, &aside);
    if (kept == Aside::kCopied || kept == Aside::kMoved)
      log_format(log_, "web: the stored progress under \"%s\" is damaged or not ours; kept as %s before saving",
                 item.c_str(), aside.c_str());
    dropping = kept == Aside::kNone;
  }
  const IntMap merged = merged_over(std::move(stored));
  const std::string text = FileSettingsStore::encode(merged);
  if (found == Stored::kUnavailable || !js_storage_set(item.c_str(), text.c_str(), static_cast<int>(text.size()))) {
    // Quota or privacy settings: the values stay in memory and the next flush tries again.
    if (!reported_failure_) log_format(log_, "web: localStorage refused the progress; kept in memory for now");
    reported_failure_ = true;
    return false;
  }
  if (dropping)
    log_format(log_,
               "web: the damaged progress under \"%s\" was dropped: no copy of it could be stored, and the new "
               "progress would have been lost otherwise",
               item.c_str());
  values_ = merged;
  changed_.clear();
  reported_failure_ = false;
  return true;
}

bool WebHostBridge::request(HostService service, std::optional<std::int64_t> score) {
  if (trace_) trace_(context_, android::describe_java_call(service, score) + " missing");
  return false;
}

}  // namespace dusk::web

// The storage listener of a LocalStorageStore (js_storage_watch) calls this.
extern "C" EMSCRIPTEN_KEEPALIVE void dusk_web_storage_changed(dusk::web::LocalStorageStore* store) { store->reload(); }
