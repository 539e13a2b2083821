/*
 * Formats log lines in a fixed stack buffer, escapes outside text and writes lines to stderr.
 */
#include "engine/ports/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace dusk {

void log_format(Log& log, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // n is the length the whole text needed: 1500 keeps 1023 bytes.
  std::size_t len = static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1;
  log.write(std::string_view(buffer, len));
}

std::string printable(std::string_view text, std::size_t max_length) {
  std::string out;
  for (unsigned char c : text) {
    // Tested before each byte, so an escape can overshoot: 199 characters plus \x0a gives 203.
    if (out.size() >= max_length) {
      out += "...";
      break;
    }
    if (c >= ' ' && c <= '~') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

void StderrLog::write(std::string_view line) {
  // The precision bounds the read; a string_view need not be null-terminated.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

}  // namespace dusk
