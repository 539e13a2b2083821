/*
 * Claims the data folder for a run and turns the lock's state into the text the user sees when the
 * run must be refused.
 */
#include "hosts/desktop/data_folder.h"

#include <cstdio>

namespace dusk::desktop {

std::string claim_data_folder(const std::string& dir, std::optional<FolderLock>& lock) {
  // Replaces whatever lock the caller's optional held. It stays engaged even when the claim is
  // refused, so callers must test the returned message, not whether `lock` has a value.
  lock.emplace(dir);
  if (!lock->moved_aside().empty())
    std::fprintf(stderr, "duskledger: \"%s/%s\" was not a plain file; moved it to \"%s\"\n", dir.c_str(),
                 FolderLock::kFileName, lock->moved_aside().c_str());
  switch (lock->state()) {
    case FolderLock::State::kHeld:
      return {};
    case FolderLock::State::kTaken:
      return "duskledger: the game is already running with the data folder \"" + dir +
             "\".\nClose that copy first, or give this one another folder with --data-dir DIR.\n";
    case FolderLock::State::kUnavailable:
      break;
  }
  // Without the lock nothing would keep a second copy from saving over this one's progress.
  return "duskledger: cannot lock the data folder \"" + dir + "\" (" + lock->reason() +
         "), so another copy of the game could play on it too.\nGive this one another folder with --data-dir DIR.\n";
}

}  // namespace dusk::desktop
