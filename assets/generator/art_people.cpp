#include <array>
#include <string>

#include "assets/generator/art.h"

namespace dusk::assets {
namespace {

struct Person {
  const char* name;
  Rgba skin, hair, shirt;
  int hair_style;  // 0 short, 1 long, 2 bald, 3 hat
  bool glasses;
  bool beard;
};

// Two candidates per case, left then right. Nothing in a picture tells who did it.
const std::array<Person, 10>& people() {
  static const std::array<Person, 10> list = {{
      {"R. HALE", rgb(232, 190, 160), rgb(60, 40, 30), rgb(70, 110, 160), 0, false, false},
      {"V. CROSS", rgb(200, 150, 110), rgb(20, 20, 20), rgb(150, 50, 50), 3, false, true},
      {"M. DORN", rgb(240, 205, 180), rgb(200, 160, 80), rgb(60, 140, 90), 1, true, false},
      {"J. PIKE", rgb(150, 100, 70), rgb(30, 25, 20), rgb(90, 80, 150), 0, false, true},
      {"E. MARSH", rgb(225, 180, 150), rgb(120, 60, 30), rgb(160, 120, 40), 1, false, false},
      {"T. COLE", rgb(190, 140, 100), rgb(90, 90, 90), rgb(50, 50, 60), 2, true, true},
      {"L. WREN", rgb(245, 210, 190), rgb(40, 30, 25), rgb(170, 70, 120), 1, true, false},
      {"S. VANCE", rgb(170, 120, 90), rgb(15, 15, 15), rgb(70, 70, 80), 3, true, false},
      {"A. FROST", rgb(235, 200, 170), rgb(230, 220, 200), rgb(40, 100, 130), 2, false, true},
      {"K. BLAKE", rgb(210, 160, 120), rgb(70, 45, 25), rgb(120, 40, 40), 0, false, false},
  }};
  return list;
}

void draw_bust(Canvas& c, const Box& b, const Person& p) {
  const float w = b.width(), h = b.height();
  const float hx = b.cx(), hy = b.y0 + h * 0.36f, hr = w * 0.2f;
  c.fill_round_rect({b.x0 + w * 0.1f, b.y0 + h * 0.62f, b.x1 - w * 0.1f, b.y1 + 20}, w * 0.18f, p.shirt);
  c.fill_polygon({hx - w * 0.1f, b.y0 + h * 0.62f, hx + w * 0.1f, b.y0 + h * 0.62f, hx, b.y0 + h * 0.75f},
                 shade(p.skin, 0.95f));
  c.fill_rect({hx - w * 0.07f, hy + hr * 0.7f, hx + w * 0.07f, b.y0 + h * 0.64f}, shade(p.skin, 0.9f));
  if (p.hair_style == 1)
    c.fill_round_rect({hx - hr * 1.2f, hy - hr * 1.1f, hx + hr * 1.2f, hy + hr * 1.5f}, hr, p.hair);
  c.fill_ellipse({hx - hr, hy - hr * 1.15f, hx + hr, hy + hr * 1.15f}, p.skin);
  if (p.hair_style == 0 || p.hair_style == 1) {
    c.fill(
        Box{hx - hr * 1.05f, hy - hr * 1.25f, hx + hr * 1.05f, hy - hr * 0.1f},
        [](float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 1) * (v - 1) * 0.6f <= 0.25f && v < 0.75f; },
        p.hair);
  }
  if (p.hair_style == 3) {
    c.fill_rect({hx - hr * 1.5f, hy - hr * 0.75f, hx + hr * 1.5f, hy - hr * 0.55f}, p.hair);
    c.fill_round_rect({hx - hr * 0.95f, hy - hr * 1.6f, hx + hr * 0.95f, hy - hr * 0.6f}, 6, p.hair);
  }
  const float ey = hy - hr * 0.1f;
  for (int side : {-1, 1}) {
    const float ex = hx + side * hr * 0.4f;
    c.fill_ellipse({ex - hr * 0.12f, ey - hr * 0.1f, ex + hr * 0.12f, ey + hr * 0.1f}, rgb(30, 30, 40));
    if (p.glasses)
      c.stroke_ellipse({ex - hr * 0.3f, ey - hr * 0.25f, ex + hr * 0.3f, ey + hr * 0.25f}, 2.5f, rgb(20, 20, 20));
  }
  if (p.glasses) c.line(hx - hr * 0.1f, ey, hx + hr * 0.1f, ey, 2.5f, rgb(20, 20, 20));
  c.line(hx, ey + hr * 0.15f, hx - hr * 0.08f, ey + hr * 0.45f, 2, shade(p.skin, 0.7f));
  if (p.beard) {
    c.fill(
        Box{hx - hr * 0.95f, hy + hr * 0.1f, hx + hr * 0.95f, hy + hr * 1.2f},
        [](float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 0.1f) * (v - 0.1f) * 0.3f <= 0.25f && v > 0.3f; },
        shade(p.hair, 1.1f));
  }
  c.line(hx - hr * 0.3f, hy + hr * 0.6f, hx + hr * 0.3f, hy + hr * 0.6f, 3, rgb(120, 50, 50));
}

}  // namespace

Canvas draw_person(int case_number, bool right, PersonPose pose, int width, int height, const Font& font) {
  const Person& p = people()[static_cast<std::size_t>((case_number - 1) * 2 + (right ? 1 : 0))];
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (pose == PersonPose::kMugshot) {
    c.fill_rect(c.bounds(), rgb(170, 180, 190));
    for (int i = 1; i < 8; ++i) {
      const float y = h * i / 8;
      c.line(0, y, w, y, 2, rgb(90, 100, 110));
    }
  } else if (pose == PersonPose::kCandidate) {
    c.fill_round_rect(c.bounds(), 12, rgb(215, 222, 232));
    c.stroke_round_rect(c.bounds(), 12, 4, rgb(60, 70, 90));
  } else {
    draw_bust(c, c.bounds(), p);
    return c;
  }
  draw_bust(c, {w * 0.1f, h * 0.08f, w * 0.9f, h * 0.86f}, p);
  const Box plate{w * 0.12f, h * 0.8f, w * 0.88f, h * 0.95f};
  c.fill_round_rect(plate, 5, pose == PersonPose::kMugshot ? rgb(20, 20, 24) : rgb(250, 248, 240));
  draw_text_in(font, c, p.name, plate, 4, pose == PersonPose::kMugshot ? rgb(240, 240, 240) : rgb(30, 30, 40));
  return c;
}

}  // namespace dusk::assets
