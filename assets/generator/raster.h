#pragma once

// Icons rasterised through librsvg and cairo into canvases: anti-aliased, straight (not
// premultiplied) alpha, cropped tight to the icon's visible pixels.

#include <stdexcept>
#include <string>
#include <string_view>

#include "assets/generator/canvas.h"
#include "assets/generator/icon_set.h"

namespace dusk::assets {

// Thrown when an icon is unknown or its SVG does not render; the message names the icon.
class IconError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks that the icon exists and its SVG parses and renders; empty, or one line naming it.
std::string check_icon(const IconSet& icons, std::string_view name);

// The icon's visible part scaled to fit a width x height canvas (keeping its proportions),
// centred. The same name and size always give the same pixels.
Canvas render_icon(const IconSet& icons, std::string_view name, int width, int height);

// The same, fitted into `box` of `canvas` and blended over what is there. `tone` below 1 pulls
// the icon's colours towards `toward` (furniture that must not outshine what is hidden).
// `stand` drops the icon to the bottom of the box, for things that stand on a floor or a table.
void draw_icon(Canvas& canvas, const IconSet& icons, std::string_view name, const Box& box, float tone = 1.0f,
               Rgba toward = rgb(0, 0, 0), bool flip = false, bool stand = false);

}  // namespace dusk::assets
