#pragma once

#include <string>
#include <vector>

namespace dusk::game {

// Every file the five finales name themselves: their crime scenes, the evidence phase, the
// tasks and the verdict (the search machinery's shared files are listed by the search).
// Sorted, each name once.
std::vector<std::string> finale_asset_names();

}  // namespace dusk::game
