#include "engine/ports/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dusk {

FolderLock::FolderLock(const std::string& folder) {
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kFileName;
  // No O_TRUNC and no writes: a second copy that finds the lock taken changes nothing.
  // O_NOFOLLOW: a link planted at this name must not make us create a file elsewhere.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::kHeld;
      return;
    }
    if (errno != EINTR) break;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::kTaken;
  } else {
    reason_ = std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets the lock go
}

}  // namespace dusk
