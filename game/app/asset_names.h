#pragma once

#include <string>
#include <vector>

// Each module names the files it can load, taken from its own tables, so the list cannot
// drift from the code; asset_names() (game.h) joins these with the search levels'
// (search_level_asset_names) and the finales' (finale_asset_names), sorted, each once.
namespace dusk::game {

std::vector<std::string> app_asset_names();   // game/app: the background music
std::vector<std::string> menu_asset_names();  // game/menus

}  // namespace dusk::game
