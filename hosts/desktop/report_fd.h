#pragma once

namespace dusk::desktop {

// The file descriptor named by environment variable `variable` for one of the measuring
// reports, or -1: unset, or not an open descriptor above 2 (then a line on stderr says the
// `what` report is off).
int report_fd_from_environment(const char* variable, const char* what);

}  // namespace dusk::desktop
