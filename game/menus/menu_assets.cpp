/*
 * Merges the four menu screens' file lists into one; nothing here sorts or removes repeated names.
 */
#include "game/menus/menu_assets.h"

#include "game/app/asset_names.h"

namespace dusk::game {

std::vector<std::string> menu_asset_names() {
  std::vector<std::string> out;
  add_main_menu_assets(out);
  add_help_screen_assets(out);
  add_case_selection_assets(out);
  add_level_selection_assets(out);
  return out;
}

}  // namespace dusk::game
