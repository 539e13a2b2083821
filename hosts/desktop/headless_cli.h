#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "hosts/headless/host.h"

namespace dusk::desktop {

// Binds a headless host's life-cycle entries to the game, as the Java host's calls reach the
// native library. The game is made on the first native-init, beside the host's director.
inline headless::GameHooks game_hooks(std::unique_ptr<game::Game>& game) {
  return {
      .native_init =
          [&game](Director& d, int width, int height) {
            if (!game) game = std::make_unique<game::Game>(d);
            game->native_init(width, height);
          },
      .on_background =
          [&game](Director&) {
            if (game) game->on_background();
          },
      .on_foreground =
          [&game](Director&) {
            if (game) game->on_foreground();
          },
  };
}

// Exit statuses of `duskledger --headless`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;  // a bad option or a bad line in the script

// `duskledger --headless [options]`: replays a script on a virtual clock with no window and no
// audio device and writes the trace to `out`. `args` are the options after --headless;
// `in` is read when the script is "-" or not given. Messages go to `err`.
int run_headless(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace dusk::desktop
