#pragma once

#include <string>

namespace dusk {

// An advisory lock on a data folder, held for as long as the object lives, so two copies of
// the game never play on one set of saved progress. It is a lock (flock) on a small file in
// the folder; the file itself stays, empty, after the lock is let go. The lock belongs to
// one open file, so a second FolderLock on the same folder is refused even in the same
// process, and the system lets go of it when the process dies however it ends.
//
// Whatever else sits at the lock file's name (a link, a folder, a pipe) would let anyone
// defeat the lock: it is moved aside (NAME.stale, NAME.stale.1, ...) and a plain file made.
class FolderLock {
 public:
  static constexpr const char* kFileName = "duskledger.lock";

  enum class State {
    kHeld,         // this object holds the folder
    kTaken,        // another copy of the game holds it
    kUnavailable,  // the lock file cannot be made or the file system has no locks
  };

  // Tries for up to `patience_ms` (0: once, without waiting). The folder must exist.
  explicit FolderLock(const std::string& folder, int patience_ms = 0);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::kHeld; }
  // Why the lock is unavailable (the system's error text); empty otherwise.
  const std::string& reason() const { return reason_; }
  // Where something that was in the way at the lock file's name was moved; empty if nothing was.
  const std::string& moved_aside() const { return moved_aside_; }
  const std::string& folder() const { return folder_; }

  // Makes sure the lock still guards the folder as it is now. A folder deleted (and perhaps
  // made again) or a lock file removed since leaves this object holding a lock nobody else
  // sees: it is then taken again, once, without waiting. Returns the state after that.
  State renew();

 private:
  void acquire(int patience_ms);
  void release();

  std::string folder_;
  std::string path_;
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string reason_;
  std::string moved_aside_;
};

}  // namespace dusk
