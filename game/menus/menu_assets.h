#pragma once

#include <string>
#include <vector>

// Each menu screen appends the files it loads, read from its own tables.
namespace dusk::game {

void add_main_menu_assets(std::vector<std::string>& out);
void add_help_screen_assets(std::vector<std::string>& out);
void add_case_selection_assets(std::vector<std::string>& out);
void add_level_selection_assets(std::vector<std::string>& out);

}  // namespace dusk::game
