#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/desktop/data_folder.h"

namespace dusk::desktop {

// How the desktop game was asked to run.
struct DesktopOptions {
  std::string assets_dir;       // empty: the generated set (see default_assets_dir)
  std::string data_dir;         // empty: the player's data folder (see default_data_dir)
  std::string replay_file;      // a replay script to play visibly, then quit
  std::string screenshot_file;  // the last frame is saved here as PNG
  std::optional<std::uint32_t> seed;
  int width = 1024, height = 768;  // window size at start
  bool verbose = false;            // debug lines on stderr as well as in the log file
};

// Reads --assets DIR, --data-dir DIR, --replay FILE, --screenshot FILE, --seed N, --size WxH
// and --verbose from argv[first...]. False with a message naming the bad argument (or the
// missing asset folder).
bool parse_desktop_options(int argc, char** argv, int first, DesktopOptions* out, std::string* error);

// $DUSK_ASSETS_DIR, else "assets" beside the executable, else the build's generated set.
std::string default_assets_dir();
// $XDG_DATA_HOME/duskledger, else ~/.local/share/duskledger (not created here).
std::string default_data_dir();

// Opens the window and plays until it is closed (or the replay ends). Returns the process
// exit status: 0, 1 when there is no display or no GL, 2 for a bad replay script,
// kExitFolderInUse when the data folder is taken or cannot be locked (nothing in it is
// touched then), kExitNotSaved when progress could not all be saved.
int run_desktop(const DesktopOptions& options);

}  // namespace dusk::desktop
