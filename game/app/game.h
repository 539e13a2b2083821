#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/director.h"
#include "game/app/progress.h"

namespace dusk::game {

class AppDelegate;

// The game as every host sees it: the renderer's native-init entry and the two life-cycle
// handlers. A host makes one per process, beside its Director, and keeps it to the end; the
// progress lives as long as the game, through every lost context and re-created surface.
class Game {
 public:
  explicit Game(Director& director);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Called each time the host's rendering surface has been created. The first call creates
  // and starts the application; later ones rebuild graphics after a lost context.
  void native_init(int width, int height);
  // The activity goes to the background / comes back.
  void on_background();
  void on_foreground();
  bool started() const { return app_ != nullptr; }
  Progress& progress() { return progress_; }

 private:
  Director& director_;
  // Before the application, so that it goes last.
  Progress progress_;
  std::unique_ptr<AppDelegate> app_;
};

// Every asset file the game can load, one name each, sorted (for --list-assets).
std::vector<std::string> asset_names();

}  // namespace dusk::game
