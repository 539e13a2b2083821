// The entries the Java host calls: JNI_OnLoad and the static natives of its renderer class
// com.quillnestgames.duskledger.DuskRenderer. The life-cycle rules they follow are written
// down in hosts/android/README.md.
#include <jni.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/layer.h"
#include "game/platform/admob_helper.h"
#include "hosts/android/host_log.h"
#include "hosts/android/native_app.h"

namespace {

using dusk::android::NativeApp;

constexpr double kFrameSeconds = 1.0 / 60.0;

// Process-wide and never destroyed: the JVM can exit while the GL thread is still inside an
// entry, and a static destructor running then would pull the game out from under it.
struct LibraryState {
  JavaVM* vm = nullptr;
  jclass host_class = nullptr;  // global reference, or null when the host lacks the class
  // The game is single-threaded; a host that reports pause or resume from its UI thread
  // instead of the GL thread is serialised here. Recursive, because a host method called
  // from the game may call straight back into a native.
  std::recursive_mutex mutex;
  dusk::android::HostLog log;
  dusk::android::NativeConfig config;
  NativeApp* app = nullptr;
  std::set<std::string> reported_early;
};

LibraryState& state() {
  static LibraryState* s = new LibraryState;
  return *s;
}

// The running app, or null (with one log line per entry) before the first native-init.
NativeApp* app_or_report(LibraryState& s, const char* entry) {
  if (s.app) return s.app;
  if (s.reported_early.insert(entry).second)
    dusk::log_format(s.log, "duskledger: %s before nativeInit; ignored", entry);
  return nullptr;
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
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, entry)) {
    const std::vector<dusk::Touch> touches{{static_cast<int>(id), {x, y}}};
    (app->session().*deliver)(touches);
  }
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
  jclass local = env->FindClass(dusk::game::AppActivityClassName);
  if (!local) {
    env->ExceptionClear();
    dusk::log_format(s.log, "duskledger: host class %s not found; host calls will be skipped",
                     dusk::game::AppActivityClassName);
  } else {
    s.host_class = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
  }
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
  if (!s.app) s.app = new NativeApp(s.config, s.vm, s.host_class, s.log);
  // First call: starts the game. Later calls: the context was re-created; graphics restore.
  s.app->session().surface_created(width, height);
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeRender(JNIEnv*, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeRender")) app->session().step(kFrameSeconds);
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
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeOnBackPressed")) app->session().back_key();
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeOnPause(JNIEnv*, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeOnPause")) app->session().enter_background();
}

JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeOnResume(JNIEnv*, jclass) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeOnResume")) app->session().enter_foreground();
}

#if defined(DUSK_JNI_TEST_ENTRIES)
// Test builds only (CMake option DUSK_JNI_TEST_ENTRIES): the game itself never submits a
// score, so the JVM test reaches "Submit_Score" (J)V through these.
JNIEXPORT void JNICALL Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSubmitScore(JNIEnv*, jclass,
                                                                                              jlong score) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeDebugSubmitScore"))
    dusk::game::AdmobHelper::submitScore(app->director(), static_cast<long>(score));
}

// The same call from a thread the JVM has never seen, so the bridge must attach it.
JNIEXPORT void JNICALL
Java_com_quillnestgames_duskledger_DuskRenderer_nativeDebugSubmitScoreOnNativeThread(JNIEnv*, jclass, jlong score) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (NativeApp* app = app_or_report(s, "nativeDebugSubmitScoreOnNativeThread")) {
    std::thread worker(
        [app, score] { dusk::game::AdmobHelper::submitScore(app->director(), static_cast<long>(score)); });
    worker.join();
  }
}
#endif

}  // extern "C"
