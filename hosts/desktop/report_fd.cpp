/*
 * Reads a descriptor number from the environment and checks it before use.
 */
#include "hosts/desktop/report_fd.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

namespace dusk::desktop {

int report_fd_from_environment(const char* variable, const char* what) {
  const char* v = std::getenv(variable);
  if (!v || !*v) return -1;
  char* end = nullptr;
  const long fd = std::strtol(v, &end, 10);
  // Text such as "5x" stops strtol early and is refused; F_GETFD fails on a closed descriptor.
  if (*end == '\0' && fd > 2 && fd < 1024 && fcntl(static_cast<int>(fd), F_GETFD) != -1) return static_cast<int>(fd);
  std::fprintf(stderr, "duskledger: %s=%s is no open file descriptor above 2; no %s report\n", variable, v, what);
  return -1;
}

}  // namespace dusk::desktop
