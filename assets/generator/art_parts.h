/*
 * Each drawing routine takes a size in pixels and returns a Canvas by value, so none draws into a
 * picture passed in and the caller owns the result. The other parameters show what a picture
 * depends on: a Kit where icons may be needed, a Font where text alone will do.
 */
#pragma once

// The drawing routines behind the image table of art.cpp, grouped by the file that draws them.

#include <string_view>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/canvas.h"
#include "assets/generator/text.h"

namespace dusk::assets {

// art_ui.cpp: words and widgets.
Canvas draw_button(const Font& font, int w, int h, std::string_view text, Rgba colour);
Canvas draw_round_button(const Font& font, int w, int h, std::string_view text, Rgba colour);
Canvas draw_banner(const Font& font, int w, int h, std::string_view text, Rgba fill, Rgba ink);
Canvas draw_title(const Font& font, int w, int h, std::string_view text, Rgba fill, Rgba outline);
Canvas draw_case_card(const Kit& kit, int w, int h, int case_number);
Canvas draw_coming_soon(const Kit& kit, int w, int h);
Canvas draw_level_card(const Kit& kit, int w, int h, int case_number, int level);
Canvas draw_lock(int w, int h);
Canvas draw_home(const Font& font, int w, int h);
Canvas draw_back(const Font& font, int w, int h);
Canvas draw_sound_button(const Font& font, int w, int h, bool on);
Canvas draw_strip_panel(int w, int h);
Canvas draw_board(const Font& font, int w, int h, std::string_view heading, Rgba fill);
// art_evidence.cpp: each case's clues.
Canvas draw_evidence_panel(const Kit& kit, int w, int h, int case_number);
// prop_icons() adds these names to its own list. The views own no text, so the names must outlive
// both lists.
std::vector<std::string_view> evidence_icons();
Canvas draw_frame_box(int w, int h, Rgba colour);

// art_props.cpp: things and backdrops.
Canvas draw_help_backdrop(int w, int h);
Canvas draw_corkboard(int w, int h);
Canvas draw_lineup_wall(int w, int h);
Canvas draw_officer(const Kit& kit, int w, int h);
// The bars stop at 0.72 of the height, above the mugshot plate of draw_person(), which starts at
// 0.79 in pictures 200 px tall or more.
Canvas draw_jail(const Kit& kit, int w, int h);
Canvas draw_hand(const Kit& kit, int w, int h);
Canvas draw_magnifier(const Kit& kit, int w, int h);
Canvas draw_shoe_print(const Font& font, int w, int h);
Canvas draw_licence(const Kit& kit, int w, int h);
Canvas draw_envelope(const Kit& kit, int w, int h);
Canvas draw_alphabet_page(const Font& font, int w, int h);
Canvas draw_digit(const Font& font, int w, int h, std::string_view digit);
// Both radii come from the width, so a height under 0.96 of it puts the top point off the canvas.
Canvas draw_star_texture(int w, int h);
Canvas draw_flower_texture(int w, int h);

}  // namespace dusk::assets
