#include "hosts/desktop/frame_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "hosts/desktop/report_fd.h"

namespace dusk::desktop {

FrameReport::FrameReport() : fd_(report_fd_from_environment("DUSK_FRAME_FD", "frame")) {}

void FrameReport::frame_shown(double milliseconds) const {
  if (fd_ < 0) return;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%.3f\n", milliseconds);
  if (n <= 0) return;
  // A reader that went away costs the game nothing: the line is simply lost.
  if (write(fd_, line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1))) < 0) return;
}

}  // namespace dusk::desktop
