#include <array>
#include <string>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"
#include "game/finale/case_records.h"

namespace dusk::assets {
namespace {

struct Person {
  IconName icon;
  const char* name;
  const char* detail;  // a second line on the candidate card, or ""
};

// Two candidates per case, the criminal first; the case records say on which side each
// stands. Each case's evidence panel carries a clue that only its criminal fits (see
// art_evidence.cpp): the beard and the shoe size in case 1, red hair in case 2, white hair in
// case 3, the initials of the code in case 4, the white-haired man on the quay in case 5.
constexpr std::array<Person, 10> kPeople = {{
    {"man-beard-medium", "V. CROSS", "SHOE SIZE 43"},
    {"man-blonde-hair-light", "R. HALE", "SHOE SIZE 39"},
    {"man-red-hair-light", "M. DORN", ""},
    {"man-bald-medium-dark", "J. PIKE", ""},
    {"woman-white-hair-medium-light", "E. MARSH", ""},
    {"woman-curly-hair-medium-dark", "L. WREN", ""},
    {"man-in-tuxedo-medium", "A. C. FOX", ""},
    {"man-office-worker-medium-light", "B. D. KERR", ""},
    {"man-white-hair-medium-dark", "T. COLE", ""},
    {"woman-red-hair-light", "K. BLAKE", ""},
}};

const Person& person(int case_number, bool right) {
  const bool criminal = (game::case_record(case_number).criminal == game::Side::kRight) == right;
  return kPeople[static_cast<std::size_t>((case_number - 1) * 2 + (criminal ? 0 : 1))];
}

}  // namespace

std::vector<IconName> people_icons() {
  std::vector<IconName> out;
  for (const Person& p : kPeople) out.push_back(p.icon);
  return out;
}

IconName person_icon(int case_number, bool right) { return person(case_number, right).icon; }

bool criminal_on_right(int case_number) { return game::case_record(case_number).criminal == game::Side::kRight; }

Canvas draw_person(const Kit& kit, int case_number, bool right, PersonPose pose, int width, int height) {
  const Person& p = person(case_number, right);
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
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
  const bool two_lines = !mugshot && p.detail[0] != '\0';
  const float plate_top = two_lines ? 0.72f : 0.78f;
  draw_icon(c, kit.icons, p.icon, {w * 0.08f, h * 0.05f, w * 0.92f, h * (plate_top - 0.02f)});
  const Box plate{w * 0.08f, h * plate_top, w * 0.92f, h * 0.95f};
  c.fill_round_rect(plate, 6, mugshot ? rgb(20, 20, 24) : rgb(252, 250, 242));
  const Rgba ink = mugshot ? rgb(240, 240, 240) : rgb(30, 30, 40);
  if (two_lines) {
    const float mid = (plate.y0 + plate.y1) / 2;
    draw_text_in(kit.font, c, p.name, {plate.x0, plate.y0, plate.x1, mid + 2}, 4, ink);
    draw_text_in(kit.font, c, p.detail, {plate.x0, mid - 2, plate.x1, plate.y1}, 5, rgb(150, 40, 30));
  } else {
    draw_text_in(kit.font, c, p.name, plate, 5, ink);
  }
  return c;
}

}  // namespace dusk::assets
