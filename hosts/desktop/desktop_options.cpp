/*
 * Turns the windowed game's command line into a DesktopOptions and works out the default folders.
 * The parser walks the arguments once and stops at the first mistake with a message; options read
 * before it are already in the output struct. A named asset folder is checked after the loop,
 * while an empty one is left for run_desktop to replace with the default.
 */
#include <SDL.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "hosts/desktop/cli_options.h"
#include "hosts/desktop/desktop_host.h"

namespace dusk::desktop {

namespace fs = std::filesystem;

namespace {

// from_chars takes no sign or leading space and reports overflow, and the end check refuses
// trailing text: "12" passes, while "12x", "" and "4294967296" fail.
bool parse_u32(std::string_view s, std::uint32_t* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Both numbers are checked before either output is written, so a bad size leaves the old one in
// place. "1280x720" splits at index 4; "1280x" fails on its empty height.
bool parse_size(std::string_view s, int* w, int* h) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  std::uint32_t a = 0, b = 0;
  if (!parse_u32(s.substr(0, x), &a) || !parse_u32(s.substr(x + 1), &b)) return false;
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

bool parse_desktop_options(int argc, char** argv, int first, DesktopOptions* out, std::string* error) {
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option.
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) {
        *error = std::string(arg) + " needs a value";
        return false;
      }
      *into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--assets") {
      if (!value(&out->assets_dir)) return false;
    } else if (arg == "--data-dir") {
      if (!value(&out->data_dir)) return false;
      // Empty would mean the default folder: the player's real progress, not a test's.
      if (out->data_dir.empty()) {
        *error = "--data-dir needs a folder name, not an empty one";
        return false;
      }
    } else if (arg == "--replay") {
      if (!value(&out->replay_file)) return false;
    } else if (arg == "--screenshot") {
      if (!value(&out->screenshot_file)) return false;
    } else if (arg == "--seed") {
      std::uint32_t seed = 0;
      if (!value(&v)) return false;
      if (!parse_u32(v, &seed)) {
        *error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
        return false;
      }
      out->seed = seed;
    } else if (arg == "--size") {
      if (!value(&v)) return false;
      if (!parse_size(v, &out->width, &out->height)) {
        *error = "--size wants WIDTHxHEIGHT, such as 1280x720, not '" + v + "'";
        return false;
      }
    } else if (arg == "--verbose") {
      out->verbose = true;
    } else if (std::string other = not_in_mode(arg, Mode::kWindow); !other.empty()) {
      *error = other;
      return false;
    } else {
      *error = "unknown option '" + std::string(arg) + "'";
      return false;
    }
  }
  if (out->assets_dir.empty()) return true;
  *error = asset_folder_problem(out->assets_dir);
  return error->empty();
}

std::string default_assets_dir() {
  if (const char* env = std::getenv("DUSK_ASSETS_DIR"); env && *env) return env;
  // SDL allocates this string and the caller must free it; the path has its own copy by then.
  if (char* base = SDL_GetBasePath()) {
    const fs::path beside = fs::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside.string();
  }
#ifdef DUSK_BUILD_ASSETS_DIR
  return DUSK_BUILD_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::string default_data_dir() {
  // A relative XDG_DATA_HOME is passed over just like an empty one, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return (fs::path(xdg) / "duskledger").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "duskledger").string();
  return (fs::temp_directory_path() / "duskledger").string();
}

}  // namespace dusk::desktop
