#pragma once

// Particle-designer property lists for the two effects the game plays.

#include <string>
#include <string_view>

namespace dusk::assets {

// The XML text of "attrection_star.plist" (the burst on a find) or "flower-hd.plist" (the
// glow on a hinted object); empty for any other name.
std::string particle_plist(std::string_view file_name);

}  // namespace dusk::assets
