/*
 * Builds the --help text and the messages for options and asset folders that cannot be used. What
 * it knows of options comes from kCliOptions: find_cli_option() searches that table, not_in_mode()
 * judges the row found, and help_text() lays the rows out between two fixed blocks. Nothing is
 * printed here; the callers get strings, and an empty one from either check means no complaint.
 */
#include "hosts/desktop/cli_options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dusk::desktop {

namespace {

constexpr std::string_view kUsage =
    "usage: duskledger [options]              play in a window\n"
    "       duskledger --headless [options]   replay a script with no window and no sound, on a\n"
    "                                         virtual clock of 1/60 s frames, and print a trace\n"
    "       duskledger --list-assets          every file the game can load, one a line\n"
    "       duskledger --check-assets DIR     what is missing or oddly sized in an asset folder\n";

constexpr std::string_view kAfterOptions =
    "\n"
    "keys in the window: the mouse is the finger; Escape or Backspace is the phone's Back key (on\n"
    "the main menu it asks whether to quit); F11 switches full screen; closing the window quits.\n"
    "\n"
    "replay scripts: one command a line, '#' starts a comment, blank lines are ignored.\n"
    "  wait S          advance S seconds in 1/60 s frames    frames N     advance N frames\n"
    "  tap X Y         touch down and up at (X, Y)           down/move/up X Y   one touch event\n"
    "  back            the Back key                          pause, resume      background, foreground\n"
    "  surface W H     the surface re-created at W x H pixels (the window is resized to it)\n"
    "  dump            print every node of the screen        store        print the stored keys\n"
    "  quit            stop here (the end of the script does the same)\n"
    "Coordinates are design points of the 1024 x 768 screen whatever the surface size: x from the\n"
    "left, y UP from the bottom (as the game's scenes count them, not as the mouse does):\n"
    "  tap 966 150     the help button, bottom right\n"
    "  tap 63 705      the sound button, top left\n";

const char* mode_words(Mode m) {
  switch (m) {
    case Mode::kWindow:
      return "window only";
    case Mode::kHeadless:
      return "headless only";
    // help_text() skips this call for kBoth, so such options carry no prefix.
    case Mode::kBoth:
      break;
  }
  return "";
}

}  // namespace

const CliOption* find_cli_option(std::string_view name) {
  // Names match exactly, so "-h" finds nothing. The pointer leads into the static table and stays
  // valid.
  for (const CliOption& o : kCliOptions)
    if (o.name == name) return &o;
  return nullptr;
}

std::string not_in_mode(std::string_view name, Mode given_in) {
  const CliOption* o = find_cli_option(name);
  // An unknown name also gives an empty string, so that answer does not prove the option exists.
  if (!o || o->mode == Mode::kBoth || o->mode == given_in) return {};
  if (o->mode == Mode::kWindow) return std::string(name) + " needs the window: it does not apply with --headless";
  return std::string(name) + " belongs to --headless: it does not apply to the window";
}

std::string asset_folder_problem(const std::string& dir) {
  std::error_code ec;
  // With the error_code a failed lookup does not throw; a missing path yields a status that
  // exists() denies. Links are followed, so a link to a folder passes.
  const auto status = std::filesystem::status(dir, ec);
  if (!std::filesystem::exists(status)) return "no asset folder at '" + dir + "'";
  if (!std::filesystem::is_directory(status)) return "'" + dir + "' is a file, not an asset folder";
  return {};
}

std::string help_text() {
  std::string out(kUsage);
  out += "\noptions (for the window and --headless unless marked):\n";
  constexpr std::size_t kColumn = 26, kWidth = 96;
  for (const CliOption& o : kCliOptions) {
    std::string line = "  " + std::string(o.name);
    if (!o.value.empty()) line += " " + std::string(o.value);
    // Pads to column 26 but keeps at least one space: "  --seed N" grows from 10 characters to 26,
    // and a longer option would push its help right instead of being cut.
    line.resize(std::max(line.size() + 1, kColumn), ' ');
    bool first = true;
    std::string text(o.help);
    // Added before wrapping, so the prefix counts towards the width.
    if (o.mode != Mode::kBoth) text = std::string(mode_words(o.mode)) + ": " + text;
    // Words wrap under the help column.
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(at, end - at);
      // The >= leaves room for the joining space: at 90 characters a 5-letter word still fits and
      // makes 96, a 6-letter one wraps. The first word never wraps, which avoids a row with no
      // help beside the option.
      if (!first && line.size() + word.size() >= kWidth) {
        out += line + "\n";
        line.assign(kColumn, ' ');
      } else if (!first) {
        line += ' ';
      }
      first = false;
      line += word;
      // Steps over the space; after the last word this passes text.size() and ends the loop.
      at = end + 1;
    }
    // The loop writes a line only when it overflows, so the last one is still held here.
    out += line + "\n";
  }
  out += kAfterOptions;
  return out;
}

}  // namespace dusk::desktop
