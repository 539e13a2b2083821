/*
 * Draws the portraits of a case's two candidates and tells which side the criminal is on.
 * Portraits are picked by case number and side, while the case story lists people by role, so
 * criminal_on_right() supplies the side when a picture must show the criminal, as the licence and
 * the puzzle pictures do.
 */
#include <string>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/case_story.h"
#include "assets/generator/raster.h"
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"

namespace dusk::assets {

// Case numbers start at 1. Names go in by role, criminal first, not by side, and repeats are kept.
std::vector<IconName> people_icons() {
  std::vector<IconName> out;
  for (int c = 1; c <= game::kCaseCount; ++c) {
    out.push_back(case_story(c).criminal.icon);
    out.push_back(case_story(c).other.icon);
  }
  return out;
}

IconName person_icon(int case_number, bool right) { return candidate(case_number, right).icon; }

bool criminal_on_right(int case_number) { return game::case_record(case_number).criminal == game::Side::kRight; }

Canvas draw_person(const Kit& kit, int case_number, bool right, PersonPose pose, int width, int height) {
  const Candidate& p = candidate(case_number, right);
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A cutout gets no ground, frame or plate, so callers can lay it over their own picture.
  if (pose == PersonPose::kCutout) {
    draw_icon(c, kit.icons, p.icon, c.bounds());
    return c;
  }
  const bool mugshot = pose == PersonPose::kMugshot;
  if (mugshot) {
    // A height chart behind, as at the station.
    c.fill_rect(c.bounds(), rgb(176, 186, 196));
    for (int i = 1; i < 10; ++i) {
      const float y = h * i / 10;
      c.line(0, y, w, y, i % 2 ? 1.5f : 3.0f, rgb(100, 110, 122));
    }
  } else {
    c.fill_round_rect(c.bounds(), 12, rgb(226, 232, 240));
    c.stroke_round_rect(c.bounds(), 12, 4, rgb(60, 70, 90));
  }
  // The plate under the portrait: the name, and on a card the line the evidence asks about.
  // Lines of 26 px hold letters of 20 px or more, whatever the card's height.
  const bool two_lines = !mugshot && !p.detail.empty();
  // A mugshot's plate is 17% of the height, with a floor of 34 px that takes over below 200 px; a
  // card's is 34 px for one line and 60 for two.
  const float line = 26, plate_h = mugshot ? std::max(h * 0.17f, line + 8) : (two_lines ? 2 : 1) * line + 8;
  const Box plate{w * 0.06f, h - plate_h - h * 0.04f, w * 0.94f, h * 0.96f};
  // The box ends 4 px above the plate, so a taller plate leaves a smaller portrait.
  draw_icon(c, kit.icons, p.icon, {w * 0.08f, h * 0.04f, w * 0.92f, plate.y0 - 4});
  c.fill_round_rect(plate, 6, mugshot ? rgb(20, 20, 24) : rgb(252, 250, 242));
  const Rgba ink = mugshot ? rgb(240, 240, 240) : rgb(30, 30, 40);
  // Two rows of 26 px and two margins of 4 px fill the 60 px plate exactly.
  if (two_lines) {
    draw_text_in(kit.font, c, p.name, {plate.x0, plate.y0 + 4, plate.x1, plate.y0 + 4 + line}, 2, ink);
    draw_text_in(kit.font, c, p.detail, {plate.x0, plate.y0 + 4 + line, plate.x1, plate.y1 - 4}, 2,
                 rgb(150, 40, 30));
  } else {
    draw_text_in(kit.font, c, p.name, plate, 4, ink);
  }
  return c;
}

}  // namespace dusk::assets
