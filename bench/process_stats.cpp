/*
 * Reads the resident memory of the process from Linux's /proc, optionally after asking glibc to
 * give its free heap pages back.
 */
#include "bench/process_stats.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace dusk::bench {

double resident_mib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // "VmRSS:  1234 kB"
  }
  return 0;
}

double trimmed_resident_mib() {
  malloc_trim(0);
  return resident_mib();
}

}  // namespace dusk::bench
