#pragma once

// The lines of words the generator draws into an image of the manifest, drawn afresh with the
// build's font and icon set.

#include <string>
#include <vector>

#include "assets/generator/text.h"

namespace dusk::assets {

std::vector<DrawnLine> words_of(const std::string& image_name);

// Whether any of the lines contains `part`.
bool says(const std::vector<DrawnLine>& lines, std::string_view part);

}  // namespace dusk::assets
