#pragma once

#include "engine/scene/director.h"

namespace dusk::game {

// The application object: made once, by the first native-init call, and kept for the rest of
// the process. It has no state; it only answers the three life-cycle events.
class AppDelegate {
 public:
  explicit AppDelegate(Director& director) : director_(director) {}

  // Starting the application runs the launch handler.
  void run() { application_did_finish_launching(); }

  // Configures the director, starts the music and runs the main menu. Always true.
  bool application_did_finish_launching();
  // Stops the frame loop, then pauses the music.
  void application_did_enter_background();
  // Restarts the frame loop, then resumes the music (at whatever volume the sound flag left).
  void application_will_enter_foreground();

 private:
  Director& director_;
};

}  // namespace dusk::game
