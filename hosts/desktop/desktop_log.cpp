#include "hosts/desktop/desktop_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dusk::desktop {

namespace {

// The log file, made or cut to nothing; -1 with errno set when the name holds something
// else: a link (never followed, wherever it points), a folder, a pipe or device, or a file
// with other names too (cutting it would cut them).
int open_log(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    errno = EEXIST;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// NAME.stale, NAME.stale.1, ...: the first free name, or empty.
std::string free_name(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    std::string name = path + ".stale" + (n ? "." + std::to_string(n) : std::string());
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
}

}  // namespace

DesktopLog::DesktopLog(const std::string& data_dir, bool verbose) : to_stderr_(verbose) {
  if (!data_dir.empty()) {
    const std::string path = (std::filesystem::path(data_dir) / "duskledger.log").string();
    int fd = open_log(path);
    struct stat st;
    if (fd < 0 && ::lstat(path.c_str(), &st) == 0 && !(S_ISREG(st.st_mode) && st.st_nlink == 1)) {
      // Whatever is in the way is kept, under another name, and never written through.
      const std::string aside = free_name(path);
      if (!aside.empty() && ::rename(path.c_str(), aside.c_str()) == 0) {
        std::fprintf(stderr, "duskledger: \"%s\" was not a plain file; moved it to \"%s\"\n", path.c_str(),
                     aside.c_str());
        fd = open_log(path);
      }
    }
    if (fd >= 0) {
      file_ = ::fdopen(fd, "w");
      if (file_)
        path_ = path;
      else
        ::close(fd);
    }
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
