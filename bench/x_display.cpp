// Kept apart from SFML's headers: Xlib's macros (None, Status, ...) clash with SFML's names.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace dusk::bench {

bool x_display_opens(std::string* error) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *error = "no X display for SFML (run under xvfb-run)";
    return false;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    *error = std::string("cannot open the X display ") + name;
    return false;
  }
  XCloseDisplay(d);
  return true;
}

}  // namespace dusk::bench
