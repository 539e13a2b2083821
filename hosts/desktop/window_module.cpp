// The windowed game as a module that `duskledger` loads only when it opens a window: the
// headless runner and the asset tools then start without SDL, the mixer, EGL and GL and the
// libraries they pull in.
#include "hosts/desktop/window_module.h"

#include <malloc.h>

#include <iostream>
#include <string>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/headless_cli.h"

extern "C" [[gnu::visibility("default")]] int dusk_window_main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Images are megabytes each, twice over: the decoded pixels (made on the worker thread, freed
  // on the main one) and the GL driver's own copy, which a software driver keeps in the
  // process. Above this threshold both come from and go back to the system; without it glibc
  // raises its threshold past their size and its main heap keeps what every screen freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  dusk::desktop::DesktopOptions options;
  std::string error;
  if (!dusk::desktop::parse_desktop_options(argc, argv, 1, &options, &error)) {
    std::cerr << "duskledger: " << error << "\n(duskledger --help lists the options)\n";
    return dusk::desktop::kExitBadInput;
  }
  return dusk::desktop::run_desktop(options);
}
