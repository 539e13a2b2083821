#pragma once

namespace dusk::desktop {

// For measuring the game from outside: with DUSK_FRAME_FD=N in the environment, the desktop
// game writes one line "MS" to file descriptor N after each frame a replay draws: the
// milliseconds from the frame's start (events, update, drawing) to the return of its swap.
// The first line also marks the first frame on screen, for timing the start. Without the
// variable nothing is written.
class FrameReport {
 public:
  FrameReport();  // reads the variable
  bool on() const { return fd_ >= 0; }
  void frame_shown(double milliseconds) const;

 private:
  int fd_ = -1;
};

}  // namespace dusk::desktop
