#pragma once

// The game's own icon, for a phone's home screen: a magnifier over a dusk sky, drawn from the
// same icon set as the art. Written beside the asset set (in its app-icons folder), not into
// it: the game never loads these, the page's install manifest names them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/generator/canvas.h"
#include "assets/generator/icon_set.h"

namespace dusk::assets {

struct AppIcon {
  std::string_view file;  // inside the app-icons folder
  int size;               // square, in pixels
  // A maskable icon fills its square to the edge and keeps the picture inside the middle
  // circle (four fifths of the side across), because the launcher cuts its own shape out of it.
  bool maskable;
};

inline constexpr std::string_view kAppIconFolder = "app-icons";
const std::vector<AppIcon>& app_icons();

Canvas draw_app_icon(const IconSet& icons, const AppIcon& icon);

// Draws every app icon into `folder` (made when missing); unchanged files are left alone.
// Returns the errors, one line each; `written` counts the files that changed.
std::vector<std::string> write_app_icons(const std::filesystem::path& folder, const IconSet& icons, int* written);

}  // namespace dusk::assets
