// duskledger-assets OUTDIR [--font FILE] [--icons DIR]: writes the asset set into OUTDIR, drawn
// from the icon package in DIR (by default the one the build installed).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "assets/generator/generate.h"
#include "assets/generator/icon_set.h"

#ifndef DUSK_DEFAULT_FONT
// Used only when the build does not define a font; --font overrides either.
#define DUSK_DEFAULT_FONT "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
#endif

// Exits with 2 for a bad command line, 1 when generation reported errors and 0 on success.
int main(int argc, char** argv) {
  std::string out_dir;
  std::string font = DUSK_DEFAULT_FONT;
  std::filesystem::path icons = dusk::assets::default_icon_package();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, fails this test and, as it starts with a dash, ends
    // in the error branch. The same goes for a second output folder.
    if (arg == "--font" && i + 1 < argc) {
      font = argv[++i];
    } else if (arg == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (out_dir.empty() && !arg.empty() && arg[0] != '-') {
      out_dir = arg;
    } else {
      std::fprintf(stderr, "duskledger-assets: unexpected argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (out_dir.empty()) {
    std::fprintf(stderr, "usage: duskledger-assets OUTDIR [--font FILE] [--icons DIR]\n");
    return 2;
  }
  // The count may be 0 when it is unknown, which becomes one worker; larger machines are capped,
  // so 16 cores give 8.
  const unsigned cores = std::thread::hardware_concurrency();
  const dusk::assets::GenerateReport report =
      dusk::assets::generate_assets(out_dir, font, static_cast<int>(cores ? std::min(cores, 8u) : 1), icons);
  for (const std::string& e : report.errors) std::fprintf(stderr, "duskledger-assets: %s\n", e.c_str());
  // The summary is left out after an error, so its line appears only for a complete run.
  if (!report.errors.empty()) return 1;
  std::printf("duskledger-assets: %d files in %s, %d rewritten\n", report.files, out_dir.c_str(), report.written);
  return 0;
}
