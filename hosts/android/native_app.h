#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_settings_store.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "game/app/game.h"
#include "hosts/android/jni_host_bridge.h"

namespace dusk::android {

// Where the library finds its files. Empty fields fall back to DUSK_DATA_DIR /
// DUSK_ASSETS_DIR in the environment, then to "." and "assets".
struct NativeConfig {
  std::string data_dir;
  std::string assets_dir;
};

// Everything the library owns for the life of the process: the outside world as the
// Android host provides it, one Director and one Game. Made by the first native-init call
// and never destroyed: the JVM may exit while its threads still run, so no destructor can
// safely tear the game down.
class NativeApp {
 public:
  NativeApp(const NativeConfig& config, JavaVM* vm, jclass host_class, Log& log);
  NativeApp(const NativeApp&) = delete;
  NativeApp& operator=(const NativeApp&) = delete;

  Director& director() { return director_; }
  game::Game& game() { return game_; }
  HostBridge& host() { return bridge_; }

  // Pause and resume as the activity reports them; a repeated report changes nothing.
  void pause();
  void resume();

 private:
  Log& log_;
  std::unique_ptr<Renderer> renderer_;
  // Sound on Android would be OpenSL ES or AAudio; this build plays none.
  NullAudio audio_;
  FileSettingsStore store_;
  JniHostBridge bridge_;
  Mt19937Random random_;
  Director director_;
  game::Game game_;
  bool paused_ = false;
};

}  // namespace dusk::android
