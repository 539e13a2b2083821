/*
 * Sends each log line to the platform's output and, while keeping is on, also buffers it.
 */
#include "hosts/android/host_log.h"

#include <cstdio>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace dusk::android {

void HostLog::write(std::string_view line) {
  if (keep_) {
    kept_.append(line);
    kept_ += '\n';
  }
#if defined(__ANDROID__)
  // The precision bounds the print, since a string_view need not end in a null.
  __android_log_print(ANDROID_LOG_DEBUG, "duskledger", "%.*s", static_cast<int>(line.size()), line.data());
#else
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
#endif
}

}  // namespace dusk::android
