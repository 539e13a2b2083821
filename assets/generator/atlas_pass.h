#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/manifest.h"

namespace dusk::assets {

// Packs the set's small images, as written in `dir`, into atlas pages beside them with an
// "atlas.index" (engine/resources/atlas.h): the shared interface pictures on one page with a spare area
// for text, each case's own pictures on pages of their own, so a screen draws from two or
// three textures. Backgrounds stay loose: each is a draw of its own anyway. The loose files
// stay too; the engine draws a frame only while its loose file is the one packed.
// Returns false with the reason in `error`.
bool write_atlas(const std::filesystem::path& dir, const std::vector<AssetEntry>& manifest, int* written,
                 std::string* error);

}  // namespace dusk::assets
