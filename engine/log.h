#pragma once

#include <string_view>

namespace dusk {

// Debug log sink: stderr on desktop, the Android log on Android, a recorder in tests.
class Log {
 public:
  virtual ~Log() = default;
  virtual void write(std::string_view line) = 0;
};

// printf-style formatting onto a sink; lines longer than 1 KiB are cut.
void log_format(Log& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes to standard error, one line each.
class StderrLog final : public Log {
 public:
  void write(std::string_view line) override;
};

}  // namespace dusk
