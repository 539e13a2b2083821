// The entries the Java host calls: JNI_OnLoad and the static natives of its renderer class
// com.quillnestgames.duskledger.DuskRenderer. The life-cycle rules they follow are written
// down in hosts/android/README.md.
#include <jni.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/texture_cache.h"
#include "engine/scene/layer.h"
#include "game/platform/host_services.h"
#include "hosts/android/host_log.h"
#include "hosts/android/java_methods.h"
#include "hosts/android/native_app.h"

namespace {

using dusk::android::NativeApp;

constexpr const char* kAudioClassName = "com/quillnestgames/duskledger/DuskAudio";
// Entries queued from inside other entries, run after the outer one returns. A host that
// keeps calling back from the calls this makes would never let the queue drain.
constexpr int kMaxDeferredPerEntry = 64;

// Process-wide and never destroyed: the JVM can exit while the GL thread is still inside an
// entry, and a static destructor running then would pull the game out from under it.
struct LibraryState {
  JavaVM* vm = nullptr;
  dusk::android::JavaClasses classes;  // global references, or null where the app lacks one
  // The game is single-threaded; a host that reports pause or resume from its UI thread
  // instead of the GL thread is serialised here. Recursive, because a host method called
  // from the game may call straight back into a native.
  std::recursive_mutex mutex;
  dusk::android::HostLog log;
  dusk::android::NativeConfig config;
  NativeApp* app = nullptr;
  std::set<std::string> reported_early;
  // Re-entry: a host method the game calls (an advert, the audio class) may call straight back
  // into an entry. The recursive lock lets the same thread in, so this is counted here: a
  // frame entry reached while another one runs is queued until it has returned, and a frame
  // inside a frame is skipped.
  const char* running_entry = nullptr;
  std::vector<std::function<void()>> deferred;
  std::set<std::string> reported_nested;
  // Test builds: a clock the JVM test sets, in place of the monotonic one.
  bool injected_clock = false;
  std::int64_t injected_now_ns = 0;
};

LibraryState& state() {
  static LibraryState* s = [] {
    auto* made = new LibraryState;
#if defined(DUSK_JNI_TEST_ENTRIES)
    made->log.set_keep(true);  // for nativeDebugTakeLog
#endif
    return made;
  }();
  return *s;
}

// The running app, or null (with one log line per entry) before the first native-init.
NativeApp* app_or_report(LibraryState& s, const char* entry) {
  if (s.app) return s.app;
  if (s.reported_early.insert(entry).second)
    dusk::log_format(s.log, "duskledger: %s before nativeInit; ignored", entry);
  return nullptr;
}

std::int64_t now_ns(const LibraryState& s) {
  if (s.injected_clock) return s.injected_now_ns;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void report_nested(LibraryState& s, const char* entry, const char* what) {
  if (s.reported_nested.insert(entry).second)
    dusk::log_format(s.log, "duskledger: %s called from inside %s; %s", entry, s.running_entry, what);
}

// Runs `body` as the game entry `entry`, under the library's lock. Reached from inside another
// entry, it is queued and runs right after that one, so no game code ever runs half-nested.
void run_entry(const char* entry, std::function<void(NativeApp&)> body) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.running_entry) {
    report_nested(s, entry, "run after it");
    if (s.deferred.size() >= kMaxDeferredPerEntry) {
      dusk::log_format(s.log, "duskledger: too many calls back from the host; %s dropped", entry);
      return;
    }
    s.deferred.push_back([entry, body = std::move(body)] {
      LibraryState& st = state();
      if (NativeApp* app = app_or_report(st, entry)) body(*app);
    });
    return;
  }
  NativeApp* app = app_or_report(s, entry);
  if (!app) return;
  s.running_entry = entry;
  body(*app);
  // Queued calls run one by one, each as an entry of its own: what they queue runs after them.
  for (std::size_t i = 0; i < s.deferred.size(); ++i) {
    std::function<void()> next = std::move(s.deferred[i]);
    next();
  }
  s.deferred.clear();
  s.running_entry = nullptr;
}

std::string to_string(JNIEnv* env, jstring text) {
  if (!text) return {};
  const char* utf = env->GetStringUTFChars(text, nullptr);
  if (!utf) return {};  // OutOfMemoryError pending; the JVM raises it when we return
  std::string out(utf);
  env->ReleaseStringUTFChars(text, utf);
  return out;
}

void set_dir(JNIEnv* env, jstring dir, std::string dusk::android::NativeConfig::*field, const char* entry) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.app) {
    dusk::log_format(s.log, "duskledger: %s after nativeInit; ignored", entry);
    return;
  }
  s.config.*field = to_string(env, dir);
}

void touch(jint id, jfloat x, jfloat y, void (dusk::kit::GameSession::*deliver)(const std::vector<dusk::Touch>&),
           const char* entry) {
  const std::vector<dusk::Touch> touches{{static_cast<int>(id), {x, y}}};
  run_entry(entry, [touches, deliver](NativeApp& app) { (app.session().*deliver)(touches); });
}

// Looks an app class up on the loading thread (the only one whose FindClass sees the app's
// loader) and keeps a global reference; null, logged, when the app has no such class.
jclass find_app_class(JNIEnv* env, const char* name, const char* missing_means) {
  jclass local = env->FindClass(name);
  if (!local) {
    env->ExceptionClear();
    dusk::log_format(state().log, "duskledger: %s not found; %s", name, missing_means);
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  s.vm = vm;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
  // Here, on the thread that loads the library, FindClass still uses the app's class loader.
  s.classes.host = find_app_class(env, dusk::android::kHostActivityClass, "host calls will be skipped");
  s.classes.audio = find_app_class(env, kAudioClassName, "the game is silent");
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeSetDataDir(JNIEnv* env, jclass,
                                                                                        jstring dir) {
  set_dir(env, dir, &dusk::android::NativeConfig::data_dir, "nativeSetDataDir");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeSetAssetsDir(JNIEnv* env, jclass,
                                                                                          jstring dir) {
  set_dir(env, dir, &dusk::android::NativeConfig::assets_dir, "nativeSetAssetsDir");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                  jint height) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (width <= 0 || height <= 0) {
    dusk::log_format(s.log, "duskledger: nativeInit with a %dx%d surface; ignored", static_cast<int>(width),
                     static_cast<int>(height));
    return;
  }
  if (!s.app) s.app = new NativeApp(s.config, s.vm, s.classes, s.log);
  // First call: starts the game. Later calls: the context was re-created; graphics restore.
  run_entry("nativeInit", [width, height](NativeApp& app) { app.surface_created(width, height); });
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeRender(JNIEnv*, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.running_entry) {
    // A frame inside a frame (or a touch) would run the game half-nested; the host's own
    // loop draws the next frame anyway.
    report_nested(s, "nativeRender", "skipped");
    return;
  }
  const std::int64_t now = now_ns(s);
  run_entry("nativeRender", [now](NativeApp& app) { app.render(now); });
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                          jfloat x, jfloat y) {
  touch(id, x, y, &dusk::kit::GameSession::touches_began, "nativeTouchesBegin");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                         jfloat x, jfloat y) {
  touch(id, x, y, &dusk::kit::GameSession::touches_moved, "nativeTouchesMove");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                        jfloat x, jfloat y) {
  touch(id, x, y, &dusk::kit::GameSession::touches_ended, "nativeTouchesEnd");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                           jfloat x, jfloat y) {
  touch(id, x, y, &dusk::kit::GameSession::touches_cancelled, "nativeTouchesCancel");
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeOnBackPressed(JNIEnv*, jclass) {
  run_entry("nativeOnBackPressed", [](NativeApp& app) { app.session().back_key(); });
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeOnPause(JNIEnv*, jclass) {
  run_entry("nativeOnPause", [](NativeApp& app) { app.pause(); });
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeOnResume(JNIEnv*, jclass) {
  run_entry("nativeOnResume", [](NativeApp& app) { app.resume(); });
}

#if defined(DUSK_JNI_TEST_ENTRIES)
// Test builds only (CMake option DUSK_JNI_TEST_ENTRIES): the game itself never submits a
// score, so the JVM test reaches "Submit_Score" (J)V through these.
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSubmitScore(JNIEnv*, jclass,
                                                                                              jlong score) {
  run_entry("nativeDebugSubmitScore", [score](NativeApp& app) {
    dusk::game::HostServices::submit_score(app.director(), score);
  });
}

// The same call from a thread the JVM has never seen, so the bridge must attach it.
JNIEXPORT void JNICALL
Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSubmitScoreOnNativeThread(JNIEnv*, jclass, jlong score) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeDebugSubmitScoreOnNativeThread")) {
    std::thread worker(
        [app, score] { dusk::game::HostServices::submit_score(app->director(), score); });
    worker.join();
  }
}

// From now on the library's clock reads `nanos` (set again before each frame) instead of the
// monotonic clock, so the JVM test can play any call rate in no time.
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSetClock(JNIEnv*, jclass,
                                                                                           jlong nanos) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  s.injected_clock = true;
  s.injected_now_ns = static_cast<std::int64_t>(nanos);
}

// What the scene dump shows after a node's name (`text="01:00"` for a label) for the first
// child of the running screen named `name`; null when there is none.
JNIEXPORT jstring JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugDescribe(JNIEnv* env, jclass,
                                                                                              jstring name) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  const std::string wanted = to_string(env, name);
  dusk::Scene* scene = s.app ? s.app->director().running_scene() : nullptr;
  if (!scene || !scene->layer()) return nullptr;
  for (const auto& child : scene->layer()->children())
    if (child->name() == wanted) return env->NewStringUTF(child->describe().c_str());
  return nullptr;
}

// Images of the running screens whose pixels are still on the decoding thread, or decoded and
// not yet uploaded (the next frame uploads them).
JNIEXPORT jint JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugDecodingCount(JNIEnv*, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  return s.app ? static_cast<jint>(s.app->director().textures().decoding_count()) : 0;
}

// While held the decoding thread starts no new file, so a test can look at the frames of a
// screen whose images are all still waiting.
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugHoldDecoding(JNIEnv*, jclass,
                                                                                               jboolean held) {
  run_entry("nativeDebugHoldDecoding",
            [held](NativeApp& app) { app.director().textures().hold_decoding(held == JNI_TRUE); });
}

// Benchmarks: off, every image is decoded in the frame that builds its screen (what was there).
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSetDecodingThread(JNIEnv*, jclass,
                                                                                                    jboolean on) {
  run_entry("nativeDebugSetDecodingThread",
            [on](NativeApp& app) { app.director().textures().set_decoding_thread(on == JNI_TRUE); });
}

// Waits for the decoding thread (a hold gives way) and uploads all it made, as the desktop does
// before a screenshot; the next frame then shows the screen whole.
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugFinishDecoding(JNIEnv*, jclass) {
  run_entry("nativeDebugFinishDecoding", [](NativeApp& app) { app.director().textures().finish_decoding(); });
}

// Every log line since the last call, one a line.
JNIEXPORT jstring JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugTakeLog(JNIEnv* env, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  return env->NewStringUTF(s.log.take_kept().c_str());
}
#endif

}  // extern "C"
