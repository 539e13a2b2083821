#pragma once

// Encoding and writing of generated files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/canvas.h"

namespace dusk::assets {

std::vector<std::uint8_t> encode_png(const Canvas& canvas);

enum class WriteResult { kUnchanged, kWritten, kFailed };

// Leaves a file whose bytes are already these alone, so rebuilds touch nothing; otherwise
// writes a temporary file and renames it over the old one.
WriteResult write_if_changed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                             std::string* error);

}  // namespace dusk::assets
