#include "hosts/desktop/frame_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace dusk::desktop {

FrameReport::FrameReport() {
  const char* v = std::getenv("DUSK_FRAME_FD");
  if (!v || !*v) return;
  char* end = nullptr;
  const long fd = std::strtol(v, &end, 10);
  if (*end == '\0' && fd > 2 && fd < 1024 && fcntl(static_cast<int>(fd), F_GETFD) != -1) {
    fd_ = static_cast<int>(fd);
  } else {
    std::fprintf(stderr, "duskledger: DUSK_FRAME_FD=%s is no open file descriptor above 2; no frame report\n", v);
  }
}

void FrameReport::frame_shown(double milliseconds) const {
  if (fd_ < 0) return;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%.3f\n", milliseconds);
  if (n <= 0) return;
  // A reader that went away costs the game nothing: the line is simply lost.
  if (write(fd_, line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1))) < 0) return;
}

}  // namespace dusk::desktop
