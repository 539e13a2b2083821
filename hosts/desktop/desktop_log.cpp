/*
 * Writes each log line to the file, to stderr or to both, flushing every time; when the file
 * cannot be opened the constructor turns stderr on, so a line still has somewhere to go.
 */
#include "hosts/desktop/desktop_log.h"

#include <filesystem>

namespace dusk::desktop {

DesktopLog::DesktopLog(const std::string& data_dir, bool verbose) : to_stderr_(verbose) {
  if (!data_dir.empty()) {
    const std::string path = (std::filesystem::path(data_dir) / "duskledger.log").string();
    file_ = std::fopen(path.c_str(), "w");
    if (file_) path_ = path;
  }
  if (!file_) {
    to_stderr_ = true;
    std::fprintf(stderr, "duskledger: cannot write the log in \"%s\"; its lines go here\n", data_dir.c_str());
  }
}

DesktopLog::~DesktopLog() {
  if (file_) std::fclose(file_);
}

void DesktopLog::write(std::string_view line) {
  if (file_) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file_);
  }
  if (to_stderr_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  }
}

}  // namespace dusk::desktop
