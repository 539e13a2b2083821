#include "engine/ports/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dusk {

namespace {

// NAME.stale, NAME.stale.1, ...: the first free name, or empty.
std::string stale_name(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    std::string name = path + ".stale" + (n ? "." + std::to_string(n) : std::string());
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
}

// The lock file, opened; -1 (errno set) when the name holds anything but a plain file.
// No O_TRUNC and no writes: a second copy that finds the lock taken changes nothing.
// O_NOFOLLOW: a link planted at this name must not make us create or lock a file elsewhere;
// O_NONBLOCK: a pipe there must not hold the game at start.
int open_plain(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EEXIST;
    return -1;
  }
  return fd;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, int patience_ms)
    : folder_(folder.empty() ? std::string(".") : folder), path_(folder_ + "/" + kFileName) {
  acquire(patience_ms);
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets the lock go
  fd_ = -1;
}

void FolderLock::acquire(int patience_ms) {
  release();
  state_ = State::kUnavailable;
  reason_.clear();
  fd_ = open_plain(path_);
  int error = errno;
  struct stat st;
  if (fd_ < 0 && ::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const std::string aside = stale_name(path_);
    if (!aside.empty() && ::rename(path_.c_str(), aside.c_str()) == 0) {
      moved_aside_ = aside;
      fd_ = open_plain(path_);
      error = errno;
    }
  }
  if (fd_ < 0) {
    reason_ = error == EEXIST ? path_ + " is not a plain file and cannot be moved aside" : std::strerror(error);
    return;
  }
  for (int waited = 0;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::kHeld;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= patience_ms) break;
    ::usleep(5'000);
    waited += 5;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::kTaken;
  } else {
    reason_ = std::strerror(errno);
  }
  release();
}

FolderLock::State FolderLock::renew() {
  if (state_ == State::kHeld) {
    // Still ours while the name in the folder leads to the very file we hold.
    struct stat held, now;
    if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
      return state_;
  }
  acquire(0);
  return state_;
}

}  // namespace dusk
