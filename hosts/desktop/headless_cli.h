#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dusk::desktop {

// Exit statuses of `duskledger --headless`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;  // a bad option or a bad line in the script
// kExitFolderInUse (3) and kExitNotSaved (4): see data_folder.h.

// `duskledger --headless [options]`: replays a script on a virtual clock with no window and no
// audio device and writes the trace to `out`. `args` are the options after --headless;
// `in` is read when the script is "-" or not given. Messages go to `err`.
int run_headless(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace dusk::desktop
