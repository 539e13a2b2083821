#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/art_parts.h"
#include "assets/generator/case_story.h"
#include "assets/generator/raster.h"
#include "game/cases/case_book.h"

namespace dusk::assets {
namespace {

const Rgba kInk = rgb(30, 26, 22);

}  // namespace

std::vector<IconName> evidence_icons() {
  std::vector<IconName> out;
  for (int c = 1; c <= game::kCaseCount; ++c) out.push_back(case_story(c).photo);
  return out;
}

Canvas draw_evidence_panel(const Kit& kit, int w, int h, int case_number) {
  // What the case's folder shows before the choice: a pinned photo of a thing found at the
  // scene and a witness's note, one clue each (case_story.cpp).
  const CaseStory& clue = case_story(case_number);
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // A manila folder with its tab.
  c.fill_round_rect({0, 0, fw * 0.36f, 60}, 14, rgb(200, 160, 90));
  c.fill_round_rect({0, 30, fw, fh}, 16, rgb(215, 175, 105));
  c.stroke_round_rect({0, 30, fw, fh}, 16, 4, rgb(150, 110, 60));
  draw_text_in(kit.font, c, "CASE " + std::to_string(case_number) + " EVIDENCE", {40, 46, fw - 40, 116}, 4, kInk);

  // The photo, pinned on the left.
  const Box photo{50, 136, fw * 0.48f, fh - 130};
  c.fill_rect(photo.inset(-4), rgb(120, 100, 70, 120));
  c.fill_rect(photo, rgb(252, 250, 244));
  const Box picture{photo.x0 + 16, photo.y0 + 16, photo.x1 - 16, photo.y1 - 62};
  c.fill_rect(picture, rgb(206, 214, 222));
  draw_icon(c, kit.icons, clue.photo, picture.inset(18));
  draw_text_in(kit.font, c, clue.caption, {photo.x0 + 10, photo.y1 - 58, photo.x1 - 10, photo.y1 - 10}, 4,
               rgb(150, 30, 30));
  c.fill_ellipse({photo.cx() - 10, photo.y0 - 8, photo.cx() + 10, photo.y0 + 12}, rgb(200, 40, 40));

  // The witness's note on lined paper, pinned on the right.
  const Box note{fw * 0.53f, 146, fw - 50, fh - 120};
  c.fill_rect(note.inset(-4), rgb(120, 100, 70, 120));
  c.fill_rect(note, rgb(250, 246, 222));
  const float line_h = (note.height() - 30) / 4;
  // One letter size for the whole note, the largest at which its longest line fits.
  float px = line_h * 0.62f;
  for (std::string_view line : clue.note) {
    if (!line.empty()) px = std::min(px, kit.font.fit(line, note.width() - 32, px));
  }
  const bool witness = clue.note[0] == "THE WITNESS:";
  for (int i = 0; i < 4; ++i) {
    const float y = note.y0 + 20 + line_h * (i + 1);
    c.line(note.x0 + 12, y, note.x1 - 12, y, 2, rgb(150, 170, 200));
    if (clue.note[static_cast<std::size_t>(i)].empty()) continue;
    kit.font.draw(c, clue.note[static_cast<std::size_t>(i)], note.cx(), y - line_h / 2 + 2, px,
                  i == 0 && witness ? rgb(110, 60, 30) : rgb(25, 30, 70));
  }
  c.fill_ellipse({note.cx() - 10, note.y0 - 8, note.cx() + 10, note.y0 + 12}, rgb(200, 40, 40));

  c.fill_round_rect({fw * 0.2f, fh - 100, fw * 0.8f, fh - 34}, 14, rgb(60, 40, 20));
  draw_text_in(kit.font, c, "TAP TO SEE THE SUSPECTS", {fw * 0.2f, fh - 100, fw * 0.8f, fh - 34}, 12,
               rgb(250, 230, 160));
  return c;
}

}  // namespace dusk::assets
