/*
 * Redraws a manifest image to learn which lines of text go into it, so tests can look for words
 * without reading pixels. A missing font, icon set or manifest entry is recorded as a test failure
 * and gives an empty list, in which says() finds nothing.
 */
#include "tests/assets/drawn_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "assets/generator/art.h"
#include "assets/generator/icon_set.h"
#include "assets/manifest.h"

namespace dusk::assets {

std::vector<DrawnLine> words_of(const std::string& image_name) {
  static std::string error;
  static const std::unique_ptr<Font> font = Font::load(DUSK_TEST_FONT, &error);
  static const std::unique_ptr<IconSet> icons = font ? IconSet::load(default_icon_package(), &error) : nullptr;
  if (!font || !icons) {
    ADD_FAILURE() << error;
    return {};
  }
  const AssetEntry* e = find_asset(image_name);
  if (!e) {
    ADD_FAILURE() << "no manifest entry " << image_name;
    return {};
  }
  // The probe is not passed to draw_image(), so it has to exist before the drawing starts.
  TextProbe probe;
  Canvas c(1, 1);
  EXPECT_TRUE(draw_image(*e, Kit{*font, *icons}, &c, &error)) << error;
  return probe.lines();
}

bool says(const std::vector<DrawnLine>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace dusk::assets
