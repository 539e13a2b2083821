#pragma once

#include <string>

namespace dusk {

// An advisory lock on a data folder, held for as long as the object lives, so two copies of
// the game never play on one set of saved progress. It is a lock (flock) on a small file in
// the folder; the file itself stays, empty, after the lock is let go. The lock belongs to
// one open file, so a second FolderLock on the same folder is refused even in the same
// process, and the system lets go of it when the process dies however it ends.
class FolderLock {
 public:
  static constexpr const char* kFileName = "duskledger.lock";

  enum class State {
    kHeld,         // this object holds the folder
    kTaken,        // another copy of the game holds it
    kUnavailable,  // the lock file cannot be made or the file system has no locks
  };

  // Tries once, without waiting. The folder must exist.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unavailable (the system's error text); empty otherwise.
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string reason_;
};

}  // namespace dusk
