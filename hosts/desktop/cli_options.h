#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dusk::desktop {

// Where an option of `duskledger` means something.
enum class Mode { kWindow, kHeadless, kBoth };

struct CliOption {
  std::string_view name;   // "--seed"
  std::string_view value;  // "N"; empty for a flag
  Mode mode;
  std::string_view help;  // one line, shown by --help
};

// Every option of the window and of --headless, once. --help is written from this table, and
// each mode's parser names the mode an option belongs to when it is given in the other one.
inline constexpr std::array<CliOption, 13> kCliOptions{{
    {"--assets", "DIR", Mode::kBoth,
     "image, sound, particle and font files (default: the generated set, build/assets)"},
    {"--data-dir", "DIR", Mode::kBoth,
     "progress and the log (window default: ~/.local/share/duskledger; headless: a fresh temporary folder)"},
    {"--replay", "FILE", Mode::kBoth, "play a replay script (headless: '-' or none reads standard input)"},
    {"--seed", "N", Mode::kBoth,
     "fixed random seed, 0 to 4294967295: the decoys come out the same every run (headless default: 1; "
     "window default: a new one each run)"},
    {"--size", "WxH", Mode::kBoth, "surface in pixels, default 1024x768 (window: its size at start)"},
    {"--screenshot", "FILE", Mode::kWindow, "save the last frame as PNG (with --replay: when the script ends)"},
    {"--verbose", "", Mode::kWindow, "debug lines on standard error too, not only in DATA-DIR/duskledger.log"},
    {"--host-missing", "NAME,...", Mode::kHeadless,
     "host methods the simulated phone lacks (their calls trace 'missing')"},
    {"--monkey", "SECONDS", Mode::kHeadless,
     "random play for that much game time, then a summary of what it reached (no trace)"},
    {"--guided", "", Mode::kHeadless,
     "with --monkey: mix in the solver's moves, so every screen and verdict is reached each hour"},
    {"--summary", "", Mode::kHeadless,
     "a short summary (screens visited, levels won, what was stored) in place of the trace"},
    {"--trace", "", Mode::kHeadless, "print the trace, one line per event (the default; with --summary: both)"},
    {"--help", "", Mode::kBoth, "this text (also -h)"},
}};

// The option of that name, or null.
const CliOption* find_cli_option(std::string_view name);

// The message for an option given where it does not apply, e.g. "--screenshot needs the window:
// it does not apply with --headless"; empty when `name` is no option of the other mode either.
std::string not_in_mode(std::string_view name, Mode given_in);

// Why `dir` cannot be an asset folder ("no asset folder at '/nope'"), or empty when it is one.
// Checked up front: a wrong path would otherwise surface as a cannot-load line per file.
std::string asset_folder_problem(const std::string& dir);

// The whole of --help: usage, options, keys, replay commands and the coordinate system.
std::string help_text();

}  // namespace dusk::desktop
