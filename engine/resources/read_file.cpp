/*
 * Reads a whole file into a string through POSIX calls: open, check the type, then append chunks
 * until end of file or until the cap is passed. Failures go through one lambda that sets the
 * reason and empties the output, so no partial contents remain.
 */
#include "engine/resources/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dusk {

namespace {

std::string size_text(std::size_t bytes) {
  // Only exact multiples become MB: 16777216 gives "16 MB", 16777217 gives "16777217 bytes".
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

ReadStatus read_regular_file(const std::string& path, std::size_t max_bytes, std::string* out, std::string* why) {
  out->clear();
  auto fail = [&](ReadStatus status, std::string reason) {
    if (why) *why = std::move(reason);
    out->clear();
    return status;
  };
  // O_NONBLOCK: a pipe at the name would otherwise hold the game until someone writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return fail(ReadStatus::kMissing, "file not found");
    return fail(ReadStatus::kError, std::strerror(errno));
  }
  struct stat st;
  // Checking the descriptor, not the path, ensures the file tested is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::kNotRegular, "not a regular file");
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close() may overwrite errno.
      const int error = errno;
      ::close(fd);
      return fail(ReadStatus::kError, std::strerror(error));
    }
    if (n == 0) break;
    out->append(chunk, static_cast<std::size_t>(n));
    // Counts bytes actually read, so a file growing meanwhile is still stopped; exactly
    // `max_bytes` passes.
    if (out->size() > max_bytes) {
      ::close(fd);
      return fail(ReadStatus::kTooBig, "file over " + size_text(max_bytes));
    }
  }
  ::close(fd);
  return ReadStatus::kOk;
}

}  // namespace dusk
