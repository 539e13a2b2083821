#pragma once

#include <optional>
#include <string>

#include "engine/ports/folder_lock.h"

namespace dusk::desktop {

// Exit status when the data folder is another copy's, or cannot be locked.
inline constexpr int kExitFolderInUse = 3;
// Exit status of a run whose progress could not all be saved.
inline constexpr int kExitNotSaved = 4;

// Takes the lock on `dir` (which must exist) for a whole run, the same for the window and the
// headless command. Returns the message to refuse with ("duskledger: the game is already
// running with the data folder ..."), or empty with `lock` held. A lock file that was not a
// plain file is moved aside on the way, with a line on stderr.
std::string claim_data_folder(const std::string& dir, std::optional<FolderLock>& lock);

}  // namespace dusk::desktop
