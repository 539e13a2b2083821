#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ports/audio.h"
#include "engine/ports/file_settings_store.h"
#include "engine/ports/frame_clock.h"
#include "engine/ports/random.h"
#include "engine/ports/renderer.h"
#include "engine/scene/director.h"
#include "hosts/android/jni_audio.h"
#include "hosts/android/jni_host_bridge.h"
#include "hosts/kit/game_session.h"

namespace dusk::android {

// Where the library finds its files. Empty fields fall back to DUSK_DATA_DIR /
// DUSK_ASSETS_DIR in the environment, then to "." and "assets".
struct NativeConfig {
  std::string data_dir;
  std::string assets_dir;
};

// The Java classes JNI_OnLoad found (global references, or null when the app lacks one).
struct JavaClasses {
  jclass host = nullptr;
  jclass audio = nullptr;
};

// Everything the library owns for the life of the process: the outside world as the
// Android host provides it, and the game session on it. Made by the first native-init call
// and never destroyed: the JVM may exit while its threads still run, so no destructor can
// safely tear the game down.
class NativeApp {
 public:
  NativeApp(const NativeConfig& config, JavaVM* vm, JavaClasses classes, Log& log);
  NativeApp(const NativeApp&) = delete;
  NativeApp& operator=(const NativeApp&) = delete;

  kit::GameSession& session() { return session_; }
  Director& director() { return session_.director(); }
  HostBridge& host() { return bridge_; }

  // The native-init entry: starts the game, or restores graphics on a re-created surface.
  void surface_created(int width, int height);
  // One frame at `now_ns` on the host's monotonic clock; advances by the real time since the
  // previous frame (see FrameClock).
  void render(std::int64_t now_ns);
  // Pause and resume as the activity reports them; a repeated report changes nothing.
  void pause();
  void resume();

 private:
  Log& log_;
  std::unique_ptr<Renderer> renderer_;
  FileSettingsStore store_;
  JniAudio audio_;
  JniHostBridge bridge_;
  Mt19937Random random_;
  kit::GameSession session_;
  FrameClock clock_;
};

}  // namespace dusk::android
