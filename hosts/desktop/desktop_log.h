#pragma once

#include <cstdio>
#include <string>

#include "engine/ports/log.h"

namespace dusk::desktop {

// The desktop game's debug log: "duskledger.log" in the data folder, written afresh each run
// and flushed per line so it is whole after a crash. The game logs every touch, which a
// player at a terminal does not want to read; `verbose` sends each line to stderr as well.
// Without a writable file every line goes to stderr. Whatever else is at that name (a link, a
// folder, a pipe, a file with other names) is moved aside with a line on stderr, never
// written through.
class DesktopLog final : public Log {
 public:
  DesktopLog(const std::string& data_dir, bool verbose);
  ~DesktopLog() override;
  DesktopLog(const DesktopLog&) = delete;
  DesktopLog& operator=(const DesktopLog&) = delete;

  void write(std::string_view line) override;
  // Where the lines go: the file's path, or empty for stderr.
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool to_stderr_;
};

}  // namespace dusk::desktop
