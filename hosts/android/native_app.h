#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_settings_store.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "hosts/android/jni_host_bridge.h"
#include "hosts/kit/game_session.h"

namespace dusk::android {

// Where the library finds its files. Empty fields fall back to DUSK_DATA_DIR /
// DUSK_ASSETS_DIR in the environment, then to "." and "assets".
struct NativeConfig {
  std::string data_dir;
  std::string assets_dir;
};

// Everything the library owns for the life of the process: the outside world as the
// Android host provides it, and the game session on it. Made by the first native-init call
// and never destroyed: the JVM may exit while its threads still run, so no destructor can
// safely tear the game down.
class NativeApp {
 public:
  NativeApp(const NativeConfig& config, JavaVM* vm, jclass host_class, Log& log);
  NativeApp(const NativeApp&) = delete;
  NativeApp& operator=(const NativeApp&) = delete;

  kit::GameSession& session() { return session_; }
  Director& director() { return session_.director(); }
  HostBridge& host() { return bridge_; }

 private:
  Log& log_;
  std::unique_ptr<Renderer> renderer_;
  // Sound on Android would be OpenSL ES or AAudio; this build plays none.
  NullAudio audio_;
  FileSettingsStore store_;
  JniHostBridge bridge_;
  Mt19937Random random_;
  kit::GameSession session_;
};

}  // namespace dusk::android
