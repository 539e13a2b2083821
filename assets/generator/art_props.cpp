#include <cmath>
#include <numbers>
#include <string>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/art_parts.h"
#include "assets/generator/raster.h"

namespace dusk::assets {
namespace {

Box fbox(int w, int h) { return {0, 0, static_cast<float>(w), static_cast<float>(h)}; }

constexpr IconName kOfficerIcon = "man-police-officer-medium-light";

}  // namespace

std::vector<IconName> prop_icons() {
  std::vector<IconName> out = {
      kOfficerIcon, "police-car-light", "locked", "backhand-index-pointing-left-light", "magnifying-glass-tilted-left",
      "envelope", "detective"};
  for (IconName n : evidence_icons()) out.push_back(n);
  for (IconName n : people_icons()) out.push_back(n);
  return out;
}

// Dark in the middle for the yellow lines of text, light across the top for the black title.
Canvas draw_help_backdrop(int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.vertical_gradient(fbox(w, h), rgb(20, 30, 60), rgb(10, 12, 28));
  for (float y = 150; y < fh; y += 60) c.line(0, y, fw, y, 1, rgb(60, 70, 110, 90));
  c.fill_rect({0, 0, fw, 130}, rgb(225, 215, 190));
  c.fill_rect({0, 130, fw, 138}, rgb(150, 120, 70));
  return c;
}

Canvas draw_corkboard(int w, int h) {
  Canvas c(w, h, rgb(150, 105, 60));
  Dice dice(77);
  for (int i = 0; i < 4000; ++i) {
    const float x = dice.uniform(0, static_cast<float>(w)), y = dice.uniform(0, static_cast<float>(h));
    c.fill_rect({x, y, x + 2, y + 2}, dice.next() % 2 ? rgb(120, 80, 45, 160) : rgb(185, 140, 90, 160));
  }
  c.stroke_round_rect(fbox(w, h), 0, 24, rgb(80, 50, 25));
  // Red string between pins, the detective's way.
  const float pins[][2] = {{120, 120}, {420, 90}, {700, 160}, {900, 110}, {250, 650}, {800, 640}};
  // Six pins make five strings, so the 6 has to follow the length of the list. The pin heads come
  // after the strings to cover their ends.
  for (int i = 0; i + 1 < 6; ++i)
    c.line(pins[i][0], pins[i][1], pins[i + 1][0], pins[i + 1][1], 3, rgb(190, 30, 30, 200));
  for (const auto& p : pins) c.fill_ellipse({p[0] - 9, p[1] - 9, p[0] + 9, p[1] + 9}, rgb(210, 40, 40));
  return c;
}

Canvas draw_lineup_wall(int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.vertical_gradient(fbox(w, h), rgb(40, 46, 58), rgb(22, 24, 30));
  for (float y = 60; y < fh - 40; y += 48) c.line(0, y, fw, y, 2, rgb(120, 130, 150, 120));
  c.vertical_gradient({0, fh - 120, fw, fh}, rgb(30, 30, 34), rgb(12, 12, 14));
  return c;
}

Canvas draw_officer(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The bust stands on the bottom edge of the menu.
  draw_icon(c, kit.icons, kOfficerIcon, {0, fh - fw * 1.1f, fw, fh});
  return c;
}

Canvas draw_jail(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Rgba steel = rgb(110, 115, 125), edge = rgb(60, 62, 70);
  // The bars end on a rail above the portrait's name plate (its lowest fifth), so the player
  // still reads who is locked up.
  const float bottom = fh * 0.72f;
  for (int i = 0; i < 7; ++i) {
    const float x = 14 + i * (fw - 28) / 6;
    c.fill_rect({x - 8, 0, x + 8, bottom}, edge);
    c.fill_rect({x - 5, 0, x + 3, bottom}, steel);
  }
  for (float y : {10.0f, fh * 0.4f - 10, bottom - 20}) {
    c.fill_rect({0, y, fw, y + 20}, edge);
    c.fill_rect({0, y + 3, fw, y + 14}, steel);
  }
  // The cell door's padlock, shut.
  draw_icon(c, kit.icons, "locked", {fw * 0.34f, fh * 0.4f - 4, fw * 0.66f, fh * 0.4f + fw * 0.32f + 4});
  return c;
}

// Points left, at the arrest button beside it.
Canvas draw_hand(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  draw_icon(c, kit.icons, "backhand-index-pointing-left-light", c.bounds());
  return c;
}

Canvas draw_magnifier(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  draw_icon(c, kit.icons, "magnifying-glass-tilted-left", c.bounds());
  return c;
}

Canvas draw_shoe_print(const Font& font, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.fill_rect(fbox(w, h), rgb(236, 230, 214));
  c.stroke_round_rect(fbox(w, h), 0, 4, rgb(160, 150, 130));
  const Rgba ink = rgb(50, 45, 45);
  // The size is written on top: the result label comes up over the print's lower end.
  draw_text_in(font, c, "SIZE 43", {0, 4, fw, fh * 0.13f}, 2, rgb(120, 30, 30));
  const Box sole{fw * 0.25f, fh * 0.15f, fw * 0.75f, fh * 0.66f};
  const Box heel{fw * 0.3f, fh * 0.7f, fw * 0.7f, fh * 0.94f};
  c.fill_ellipse(sole, ink);
  c.fill_round_rect(heel, fw * 0.12f, ink);
  for (float y = sole.y0 + 14; y < sole.y1 - 8; y += 14)
    c.line(sole.x0 + 6, y, sole.x1 - 6, y + 6, 4, rgb(236, 230, 214));
  for (float y = heel.y0 + 12; y < heel.y1 - 6; y += 12) c.line(heel.x0 + 6, y, heel.x1 - 6, y, 3, rgb(236, 230, 214));
  return c;
}

// Case 2's licence shows the person it belongs to: the criminal.
Canvas draw_licence(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.fill_round_rect(fbox(w, h), 12, rgb(210, 230, 240));
  c.stroke_round_rect(fbox(w, h), 12, 3, rgb(70, 110, 140));
  c.fill_round_rect({0, 0, fw, fh * 0.22f}, 12, rgb(70, 110, 140));
  draw_text_in(kit.font, c, "DRIVING LICENCE", {8, 2, fw - 8, fh * 0.22f}, 4, rgb(255, 255, 255));
  // The side comes from the case record, so the licence still shows the criminal if the two
  // candidates swap sides there.
  Canvas face = draw_person(kit, 2, criminal_on_right(2), PersonPose::kCutout, static_cast<int>(fw * 0.34f),
                            static_cast<int>(fh * 0.62f));
  c.fill_rect({8, fh * 0.28f, 8 + fw * 0.36f, fh * 0.94f}, rgb(240, 244, 248));
  c.draw(face, 12, static_cast<int>(fh * 0.3f));
  for (int i = 0; i < 4; ++i) {
    const float y = fh * (0.38f + i * 0.14f);
    c.line(fw * 0.46f, y, fw * (i % 2 ? 0.8f : 0.92f), y, 5, rgb(100, 120, 140));
  }
  return c;
}

// The call to tap is written on the envelope, so it goes when the envelope opens.
Canvas draw_envelope(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  draw_icon(c, kit.icons, "envelope", {0, 0, fw, fh * 0.74f});
  const Box band{fw * 0.08f, fh * 0.72f, fw * 0.92f, fh};
  c.fill_round_rect(band, 8, rgb(60, 40, 20));
  draw_text_in(kit.font, c, "TAP TO OPEN", band, 4, rgb(250, 230, 160));
  return c;
}

// The page the three digits are set on: letters above, three empty boxes where the digits go
// (design x 627, 695, 767 at y 403 on a page centred at (700, 450)).
Canvas draw_alphabet_page(const Font& font, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.fill_rect(fbox(w, h), rgb(250, 248, 236));
  c.stroke_round_rect(fbox(w, h), 0, 3, rgb(150, 140, 120));
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int cols = 9;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const float col = static_cast<float>(i % cols), row = static_cast<float>(i / cols);
    const float cell = (fw - 12) / cols;
    // Each letter over its number, the key to the code in case 4's evidence; three rows above
    // the boxes where the digits go.
    const Box b{6 + col * cell, 6 + row * 38, 6 + (col + 1) * cell, 6 + row * 38 + 21};
    draw_text_in(font, c, letters.substr(i, 1), b, 1, rgb(40, 50, 90));
    draw_text_in(font, c, std::to_string(i + 1), {b.x0, b.y1 - 2, b.x1, b.y1 + 14}, 0, rgb(150, 60, 40));
  }
  const float page_left = 700 - fw / 2, page_top = 450 + fh / 2;
  for (float x : {627.0f, 695.0f, 767.0f}) {
    const float cx = x - page_left, cy = page_top - 403;
    c.stroke_round_rect({cx - 26, cy - 31, cx + 26, cy + 31}, 6, 2, rgb(150, 140, 120));
  }
  return c;
}

Canvas draw_digit(const Font& font, int w, int h, std::string_view digit) {
  Canvas c(w, h);
  c.fill_ellipse(fbox(w, h).inset(2), rgb(255, 230, 120, 200));
  draw_text_in(font, c, digit, fbox(w, h), 6, rgb(180, 20, 20));
  return c;
}

// White so the emitter's colours tint it; soft edges so particles blend.
Canvas draw_star_texture(int w, int h) {
  Canvas c(w, h);
  std::vector<float> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between outer and inner radius. With y down, -90
    // degrees points up, so at 64 x 64 the first tip is (32, 1.28). Both radii come from w, so the
    // canvas should be about square.
    const float r = (i % 2 == 0 ? 0.48f : 0.2f) * static_cast<float>(w);
    const float a = (-90.0f + 36.0f * i) * std::numbers::pi_v<float> / 180;
    star.push_back(w / 2.0f + r * std::cos(a));
    star.push_back(h / 2.0f + r * std::sin(a));
  }
  c.fill_ellipse(fbox(w, h).inset(w * 0.3f), rgb(255, 255, 255, 120));
  c.fill_polygon(star, rgb(255, 255, 255));
  return c;
}

Canvas draw_flower_texture(int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int ring = 0; ring < 4; ++ring) {
    const float inset = ring * fw * 0.1f;
    c.fill_ellipse(fbox(w, h).inset(inset), rgb(255, 255, 255, 40));
  }
  for (int i = 0; i < 5; ++i) {
    const float a = (-90.0f + 72.0f * i) * std::numbers::pi_v<float> / 180;
    // Petals sit 0.22 of the size from the centre with a radius of 0.16, so they overlap their
    // neighbours and leave a hole of radius 0.06, which the disc painted last covers.
    const float px = fw / 2 + fw * 0.22f * std::cos(a), py = fh / 2 + fh * 0.22f * std::sin(a);
    c.fill_ellipse({px - fw * 0.16f, py - fh * 0.16f, px + fw * 0.16f, py + fh * 0.16f}, rgb(255, 255, 255, 200));
  }
  c.fill_ellipse({fw * 0.4f, fh * 0.4f, fw * 0.6f, fh * 0.6f}, rgb(255, 255, 255));
  return c;
}

}  // namespace dusk::assets
