#pragma once

#include <memory>

#include "engine/scene/director.h"

// How screens reach one another without holding pointers: each returns a new scene holding a
// new instance of the screen, ready for Director::replace_scene.
namespace dusk::game {

std::unique_ptr<Scene> main_menu_scene(Director& director);              // HelloWorld
std::unique_ptr<Scene> help_scene(Director& director);                   // Description
std::unique_ptr<Scene> case_selection_scene(Director& director);         // Case_screen
std::unique_ptr<Scene> level_selection_scene(Director& director, int case_number);  // level_screen ... level_screen5
// Level 1 or 2 of a case: case1_level1, case1_leevl2, case2_level1 ...
std::unique_ptr<Scene> search_level_scene(Director& director, int case_number, int level);
// The finale of a case: case1_level3 ... case5_level3.
std::unique_ptr<Scene> finale_scene(Director& director, int case_number);

}  // namespace dusk::game
