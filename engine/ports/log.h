#pragma once

#include <cstddef>
#include <string>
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

// Text from outside (file names, decoder messages, values from a file) made safe for a log
// line: anything that is not printable ASCII is shown as \xNN, and very long text is cut.
std::string printable(std::string_view text, std::size_t max_length = 200);

// Writes to standard error, one line each.
class StderrLog final : public Log {
 public:
  void write(std::string_view line) override;
};

}  // namespace dusk
