#pragma once

// Writes the complete placeholder asset set: every file of the manifest and the index of the
// images' sizes, the same bytes on every run.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::assets {

struct GenerateReport {
  int files = 0;    // files of the set that are now in place (the manifest's and the size index)
  int written = 0;  // of those, files whose bytes changed this run
  std::vector<std::string> errors;
};

// `font_file` is the TrueType font used for the words in pictures and copied in as the game's
// font; `icon_package` the folder of the icon set the pictures are drawn from (by default the
// one the build installed). Work is spread over `threads` workers (at least one). Nothing is
// written unless every file could be made; the icons' licence is written beside the set, and
// the game's home-screen icons into its app-icons folder.
GenerateReport generate_assets(const std::filesystem::path& out_dir, const std::filesystem::path& font_file,
                               int threads);
GenerateReport generate_assets(const std::filesystem::path& out_dir, const std::filesystem::path& font_file,
                               int threads, const std::filesystem::path& icon_package);

// The file beside the set that holds the icons' licence.
std::string_view icon_licence_file_name();

}  // namespace dusk::assets
