#pragma once

#include <string_view>

namespace dusk::desktop {

// For measuring the game from outside: with DUSK_MEMORY_FD=N in the environment, the desktop
// game writes one line "T SCREEN RSS_KB ANON_KB" to file descriptor N after each frame that
// brought a new screen: T the game time as trace lines give it, SCREEN the screen's class
// name, RSS_KB the process's resident set and ANON_KB the part of it that no file backs (the
// heap, the GL driver's buffers; the rest is mapped code), in kB. Without the variable
// nothing is read or written.
class MemoryReport {
 public:
  MemoryReport();  // reads the variable
  bool on() const { return fd_ >= 0; }
  // Reads the resident set and writes the line. It allocates nothing, so the reading never
  // moves the figure it reports.
  void screen_shown(double game_time, std::string_view screen) const;

 private:
  int fd_ = -1;
};

struct Resident {
  long total_kb = -1;
  long anon_kb = -1;
};
// This process's resident set (/proc/self/statm); -1 where unknown.
Resident resident_kb();

}  // namespace dusk::desktop
