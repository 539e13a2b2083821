#include "hosts/desktop/desktop_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ports/folder_lock.h"
#include "engine/ports/log.h"
#include "hosts/desktop/data_folder.h"
#include "hosts/desktop/desktop_game.h"
#include "hosts/desktop/desktop_log.h"
#include "hosts/desktop/sdl_gl_window.h"
#include "hosts/kit/replay.h"

namespace dusk::desktop {

namespace {

void say_no_display(const char* why) {
  std::fprintf(stderr,
               "duskledger: no display to open a window on (%s).\n"
               "Run `duskledger --headless --replay FILE` to play a script without a window.\n",
               why);
}

// Sanitizer builds only: GL drivers are unloaded when the context goes, and LeakSanitizer
// then cannot name (or be told to ignore) what the driver kept for the life of the process.
// Marking every library loaded so far as never-unloaded keeps their names for the report.
void pin_loaded_libraries() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) {
          if (void* h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
        }
        return 0;
      },
      nullptr);
#endif
}

bool has_display() {
  if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) return true;  // the user chose
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

}  // namespace

int run_desktop(const DesktopOptions& given) {
  DesktopOptions options = given;
  if (options.assets_dir.empty()) options.assets_dir = default_assets_dir();
  if (options.data_dir.empty()) options.data_dir = default_data_dir();

  std::vector<kit::Command> commands;
  if (!options.replay_file.empty()) {
    std::string message;
    auto parsed = kit::load_script(options.replay_file, std::cin, &message);
    if (!parsed) {
      std::fprintf(stderr, "duskledger: %s\n", message.c_str());
      return 2;
    }
    commands = std::move(*parsed);
  }

  if (!has_display()) {
    say_no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  // Held until the game has made its last save: a second copy on the same folder would save
  // progress the first one does not know about, and the other way round. A folder that cannot
  // be made holds nothing to lose; the store takes the lock if it can make it later.
  std::optional<FolderLock> lock;
  if (!ec) {
    if (const std::string refusal = claim_data_folder(options.data_dir, lock); !refusal.empty()) {
      std::fputs(refusal.c_str(), stderr);
      return kExitFolderInUse;
    }
  } else {
    lock.emplace(options.data_dir);
  }
  // Opened once the folder is ours: the log is written afresh, and must not cut the log of a
  // copy that is still running.
  DesktopLog log(ec ? std::string() : options.data_dir, options.verbose);
  if (ec)
    log_format(log, "desktop: cannot create \"%s\" (%s); progress stays in memory", options.data_dir.c_str(),
               ec.message().c_str());

  // EGL under X11 is what Android uses; an environment setting still wins over this.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    say_no_display(SDL_GetError());
    return 1;
  }
  int status = 0;
  {
    SdlGlWindow window("Dusk Ledger", options.width, options.height);
    if (!window.ok()) {
      say_no_display(window.error().c_str());
      status = 1;
    } else {
      pin_loaded_libraries();
      DesktopGame game(options, window, log);
      game.use_folder_lock(&*lock);
      if (!game.audio().has_device())
        std::fprintf(stderr, "duskledger: no sound device found, so the game runs silent\n");
      if (!log.path().empty() && !options.verbose)
        std::fprintf(stderr, "duskledger: the game's debug log is in %s (--verbose shows it here)\n",
                     log.path().c_str());
      game.start();
      if (commands.empty() && options.replay_file.empty()) {
        game.run_interactive();
      } else {
        game.run_replay(commands);
      }
      if (!options.screenshot_file.empty() && !game.screenshot(options.screenshot_file)) status = 1;
      if (const std::string unsaved = game.save_progress(); !unsaved.empty()) {
        std::fprintf(stderr, "duskledger: %s\n", unsaved.c_str());
        status = kExitNotSaved;
      }
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace dusk::desktop
