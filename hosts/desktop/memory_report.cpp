/*
 * Samples the process's memory from /proc/self/statm and writes it as one text line to a
 * descriptor chosen once, at construction; while that descriptor is negative, reporting returns
 * before it measures anything.
 */
#include "hosts/desktop/memory_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "hosts/desktop/report_fd.h"

namespace dusk::desktop {

MemoryReport::MemoryReport() : fd_(report_fd_from_environment("DUSK_MEMORY_FD", "memory")) {}

Resident resident_kb() {
  Resident r;
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return r;
  char buf[128];
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return r;
  buf[n] = '\0';
  // Pages: size, resident, resident that is file-backed or shared.
  long size = 0, resident = 0, shared = 0;
  if (std::sscanf(buf, "%ld %ld %ld", &size, &resident, &shared) != 3) return r;
  const long page_kb = sysconf(_SC_PAGESIZE) / 1024;
  r.total_kb = resident * page_kb;
  // With 4 kB pages, 5000 resident and 3000 shared pages give 20000 kB in total and 8000 kB
  // anonymous.
  r.anon_kb = (resident - shared) * page_kb;
  return r;
}

void MemoryReport::screen_shown(double game_time, std::string_view screen) const {
  if (fd_ < 0) return;
  char line[160];
  const Resident r = resident_kb();
  // snprintf returns the length it wanted, which a long name can push past the buffer, so the
  // write below caps it at 159.
  const int n = std::snprintf(line, sizeof line, "%.3f %.*s %ld %ld\n", game_time, static_cast<int>(screen.size()),
                              screen.data(), r.total_kb, r.anon_kb);
  if (n <= 0) return;
  // A reader that went away costs the game nothing: the line is simply lost.
  if (write(fd_, line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1))) < 0) return;
}

}  // namespace dusk::desktop
