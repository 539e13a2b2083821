#pragma once

#include <string>
#include <vector>

// Each part of the game names the files it can load, taken from its own tables, so the list
// cannot drift from the code; asset_names() (game.h) joins them, sorted, each once. A new
// part adds its function here and to the list in game.cpp.
namespace dusk::game {

std::vector<std::string> app_asset_names();           // game/app: the background music
std::vector<std::string> menu_asset_names();          // game/menus
std::vector<std::string> search_level_asset_names();  // game/level: the ten search levels
// game/finale: every file the five finales name themselves (crime scenes, the evidence phase,
// the tasks, the verdict); the search machinery's shared files are listed by the search.
std::vector<std::string> finale_asset_names();

}  // namespace dusk::game
