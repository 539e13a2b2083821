/*
 * Paints the flat interface pictures: buttons, banners, titles, cards, panels, frames and the
 * padlock. Each draw function starts a new canvas of the asked size, lays shapes on it from back
 * to front and returns it, so the order of the calls decides what covers what. Most shapes scale
 * with the width and height, while rims and margins are fixed pixel counts. The case and level
 * cards get their picture from draw_room, asked for at the size of the opening inside the border.
 * The functions share constants and small box helpers but no changing state.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/art_parts.h"
#include "assets/generator/raster.h"

namespace dusk::assets {
namespace {

const Rgba kInk = rgb(30, 26, 22);
const Rgba kWhite = rgb(255, 255, 255);

// The casts are needed because braces do not allow an int variable to narrow to float.
Box fbox(int w, int h) { return {0, 0, static_cast<float>(w), static_cast<float>(h)}; }

// The name band of a case picture, low enough to stay clear of the lock over its middle.
Box case_card_label(int w, int h) { return {20, h * 0.74f, w - 20.0f, h - 18.0f}; }

}  // namespace

// The rim is simply a darker shape that the smaller face leaves uncovered. The gloss covers the
// face's upper half and goes on before the text, so it does not pale the letters.
Canvas draw_button(const Font& font, int w, int h, std::string_view text, Rgba colour) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  c.fill_round_rect(b, h * 0.22f, shade(colour, 0.5f));
  const Box face = b.inset(4);
  c.fill_round_rect(face, h * 0.18f, colour);
  c.fill_round_rect({face.x0 + 4, face.y0 + 3, face.x1 - 4, face.cy()}, h * 0.14f, rgb(255, 255, 255, 55));
  // With h = 60 the face runs from y 6 to 54 and the text box from 18 to 42. Its height is 0.6h -
  // 12, so h has to be above 20 for any room to remain.
  draw_text_in(font, c, text, {face.x0 + 5, face.y0 + h * 0.2f, face.x1 - 5, face.y1 - h * 0.2f}, 0, kWhite, 2,
               shade(colour, 0.35f));
  return c;
}

Canvas draw_round_button(const Font& font, int w, int h, std::string_view text, Rgba colour) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  c.fill_ellipse(b, shade(colour, 0.5f));
  c.fill_ellipse(b.inset(5), colour);
  c.fill_ellipse({b.x0 + b.width() * 0.2f, b.y0 + b.height() * 0.1f, b.x1 - b.width() * 0.2f, b.cy()},
                 rgb(255, 255, 255, 60));
  // The band takes 72% of the width and 40% of the height about the centre. Its corners lie at
  // 0.72 and 0.4 of the radii, and 0.52 + 0.16 is below 1, so the whole band stays within the
  // ellipse.
  const Box band{b.x0 + b.width() * 0.14f, b.cy() - b.height() * 0.2f, b.x1 - b.width() * 0.14f,
                 b.cy() + b.height() * 0.2f};
  draw_text_in(font, c, text, band, 1, kWhite, 2, shade(colour, 0.3f));
  return c;
}

Canvas draw_banner(const Font& font, int w, int h, std::string_view text, Rgba fill, Rgba ink) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  c.fill_round_rect(b, h * 0.3f, fill);
  c.stroke_round_rect(b, h * 0.3f, 3, shade(fill, 0.6f));
  // A title that must stay narrow (things lie beside it) breaks at '\n' into lines of one size.
  std::vector<std::string_view> lines;
  // "AB\nC" gives "AB" (0 to 2), then "C" from 3. An empty text still gives one empty line, and a
  // trailing '\n' adds an empty last line that takes up a row. The pieces are views into `text`,
  // not copies.
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (lines.size() == 1) {
    draw_text_in(font, c, text, b, h * 0.16f, ink);
    return c;
  }
  // For 300 x 100 and two lines, pad is 12 and row is (96 - 24) / 2 = 36, which puts the row
  // middles at y 32 and 68.
  const float pad = std::min(w, h) * 0.12f, row = (b.height() - 2 * pad) / static_cast<float>(lines.size());
  float px = row * 1.1f;
  // The line that needs the smallest size sets it for all of them; 1.1 rows is the ceiling.
  for (std::string_view l : lines) px = std::min(px, font.fit(l, b.width() - 2 * pad, row * 1.1f));
  for (std::size_t i = 0; i < lines.size(); ++i)
    font.draw(c, lines[i], b.cx(), b.y0 + pad + row * (static_cast<float>(i) + 0.5f), px, ink);
  return c;
}

Canvas draw_title(const Font& font, int w, int h, std::string_view text, Rgba fill, Rgba outline) {
  Canvas c(w, h);
  Canvas shadow(w, h);
  // The shadow uses the same box and outline width as the real text, so the two match in layout.
  // The box ends 4 px short of the right and bottom edges, which leaves space for the shift by 4.
  draw_text_in(font, shadow, text, fbox(w, h).inset(4), 4, rgb(0, 0, 0, 120), 4, rgb(0, 0, 0, 120));
  c.draw(shadow, 4, 4);
  draw_text_in(font, c, text, fbox(w, h).inset(4), 4, fill, 4, outline);
  return c;
}

Canvas draw_case_card(const Kit& kit, int w, int h, int case_number) {
  const Font& font = kit.font;
  Canvas c(w, h);
  c.fill_round_rect(fbox(w, h), 16, rgb(70, 50, 30));
  // Level 3 is the finale's room, with its tape and chalk marks. A 300 x 220 card asks for 276 x
  // 196 and places it at (12, 12), so the margin equals the frame's 12 px stroke, which is laid on
  // afterwards.
  Canvas room = draw_room(kit, case_number, 3, w - 24, h - 24);
  c.draw(room, 12, 12);
  c.stroke_round_rect(fbox(w, h), 16, 12, rgb(90, 65, 40));
  const Box band = case_card_label(w, h);
  c.fill_round_rect(band, 10, rgb(20, 20, 30, 210));
  draw_text_in(font, c, "CASE " + std::to_string(case_number), band, 6, rgb(250, 220, 90));
  return c;
}

Canvas draw_coming_soon(const Kit& kit, int w, int h) {
  Canvas c(w, h);
  c.fill_round_rect(fbox(w, h), 16, rgb(50, 50, 60));
  c.stroke_round_rect(fbox(w, h), 16, 12, rgb(90, 90, 100));
  // The middle stays a dark shape: the last lock stands there. The words sit below it.
  draw_icon(c, kit.icons, "detective", {w * 0.3f, 24, w * 0.7f, h * 0.7f}, 0.15f, rgb(30, 30, 36));
  // Sharing the label box with draw_case_card keeps these words in line with the case names on
  // cards of the same size.
  draw_text_in(kit.font, c, "COMING SOON", case_card_label(w, h), 6, rgb(250, 220, 90));
  return c;
}

Canvas draw_level_card(const Kit& kit, int w, int h, int case_number, int level) {
  const Font& font = kit.font;
  Canvas c(w, h);
  c.fill_round_rect(fbox(w, h), 14, rgb(40, 40, 50));
  // Built like the case card, but with a 10 px margin to match its thinner frame.
  Canvas room = draw_room(kit, case_number, level, w - 20, h - 20);
  c.draw(room, 10, 10);
  c.stroke_round_rect(fbox(w, h), 14, 10, rgb(200, 170, 90));
  // Below the lock that covers the middle of a level not yet open.
  const Box band{18, h * 0.74f, w - 18.0f, h - 16.0f};
  c.fill_round_rect(band, 8, rgb(20, 20, 30, 210));
  const std::string label = level == 3 ? "FINAL LEVEL" : "LEVEL " + std::to_string(level);
  draw_text_in(font, c, label, band, 5, kWhite);
  return c;
}

Canvas draw_lock(int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Box shackle{fw * 0.2f, fh * 0.04f, fw * 0.8f, fh * 0.62f};
  c.fill(
      shackle,
      [](float u, float v) {
        // u and v are fractions of the shackle's box. The arc is the upper half of a ring with
        // radii 0.33 and 0.5, compared as squares to avoid a root: (0.1, 0.4) gives d = 0.17 and
        // is metal, (0.5, 0.2) gives 0.09 and is the hole. The legs' limits, 0.17 and 0.83, are
        // 0.5 minus and plus 0.33, so they continue the ring without a step.
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float d = dx * dx + dy * dy;
        const bool arc = v <= 0.5f && d <= 0.25f && d >= 0.33f * 0.33f;
        const bool legs = v > 0.5f && (u <= 0.17f || u >= 0.83f);
        return arc || legs;
      },
      rgb(170, 175, 185));
  // The body starts at 0.42 of the height, above the shackle's end at 0.62, so it must be drawn
  // later to hide the ends of the legs.
  const Box body{fw * 0.06f, fh * 0.42f, fw * 0.94f, fh * 0.97f};
  c.fill_round_rect(body, fw * 0.1f, rgb(150, 110, 20));
  c.fill_round_rect(body.inset(6), fw * 0.08f, rgb(220, 175, 50));
  c.fill_ellipse({fw * 0.42f, fh * 0.56f, fw * 0.58f, fh * 0.69f}, rgb(40, 30, 10));
  c.fill_polygon({fw * 0.46f, fh * 0.64f, fw * 0.54f, fh * 0.64f, fw * 0.57f, fh * 0.84f, fw * 0.43f, fh * 0.84f},
                 rgb(40, 30, 10));
  return c;
}

Canvas draw_home(const Font& font, int w, int h) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  c.fill_ellipse(b, rgb(30, 80, 140));
  c.fill_ellipse(b.inset(5), rgb(60, 130, 200));
  const float cx = b.cx(), top = b.y0 + b.height() * 0.18f;
  c.fill_polygon(
      {cx, top, cx + b.width() * 0.26f, top + b.height() * 0.22f, cx - b.width() * 0.26f, top + b.height() * 0.22f},
      kWhite);
  // The walls begin at 0.21, just above the roof's lower edge at 0.22, so no gap shows between
  // them. They end at 0.62 of the height, clear of the word's box at 0.64.
  c.fill_rect({cx - b.width() * 0.18f, top + b.height() * 0.21f, cx + b.width() * 0.18f, top + b.height() * 0.44f},
              kWhite);
  // The door is painted in the face's blue, so it must change along with that colour.
  c.fill_rect({cx - b.width() * 0.05f, top + b.height() * 0.3f, cx + b.width() * 0.05f, top + b.height() * 0.44f},
              rgb(60, 130, 200));
  draw_text_in(font, c, "HOME", {b.x0 + 14, b.y0 + b.height() * 0.64f, b.x1 - 14, b.y0 + b.height() * 0.84f}, 0,
               kWhite);
  return c;
}

Canvas draw_back(const Font& font, int w, int h) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  c.fill_ellipse(b, rgb(120, 60, 20));
  c.fill_ellipse(b.inset(5), rgb(200, 110, 40));
  const float cx = b.cx(), cy = b.y0 + b.height() * 0.4f, s = b.width() * 0.22f;
  // Seven points, starting at the tip on the left: the head is 0.8s to either side of the middle
  // line, the shaft 0.3s.
  c.fill_polygon({cx - s, cy, cx, cy - s * 0.8f, cx, cy - s * 0.3f, cx + s, cy - s * 0.3f, cx + s, cy + s * 0.3f, cx,
                  cy + s * 0.3f, cx, cy + s * 0.8f},
                 kWhite);
  draw_text_in(font, c, "BACK", {b.x0 + 14, b.y0 + b.height() * 0.62f, b.x1 - 14, b.y0 + b.height() * 0.84f}, 0,
               kWhite);
  return c;
}

Canvas draw_sound_button(const Font& font, int w, int h, bool on) {
  Canvas c(w, h);
  const Box b = fbox(w, h).inset(2);
  const Rgba face = on ? rgb(50, 150, 80) : rgb(150, 60, 60);
  c.fill_ellipse(b, shade(face, 0.5f));
  c.fill_ellipse(b.inset(5), face);
  const float x = b.x0 + b.width() * 0.24f, cy = b.y0 + b.height() * 0.4f, s = b.height() * 0.12f;
  c.fill_polygon(
      {x, cy - s, x + s, cy - s, x + 2.4f * s, cy - 2.2f * s, x + 2.4f * s, cy + 2.2f * s, x + s, cy + s, x, cy + s},
      kWhite);
  const float wx = x + 3.2f * s;
  if (on) {
    c.stroke_ellipse({wx - s, cy - s, wx + s, cy + s}, 3, kWhite);
    c.stroke_ellipse({wx - 2 * s, cy - 2 * s, wx + 2 * s, cy + 2 * s}, 3, kWhite);
    // Wipes the left part of both full rings so that only arcs remain, hence after them. It starts
    // where the cone ends, at x + 2.4s, and stops at x + 3s; what the rings leave further left is
    // white on the white cone.
    c.fill_rect({x + 2.4f * s, cy - 2.3f * s, wx - s * 0.2f, cy + 2.3f * s}, face);
  } else {
    c.line(wx - s, cy - s, wx + s, cy + s, 4, kWhite);
    c.line(wx - s, cy + s, wx + s, cy - s, 4, kWhite);
  }
  // The speaker says what the button is for; the word under it, large enough at the menu's
  // 0.9, says which way it stands.
  draw_text_in(font, c, on ? "ON" : "OFF", {b.x0 + 16, b.y0 + b.height() * 0.6f, b.x1 - 16, b.y0 + b.height() * 0.84f},
               0, kWhite);
  return c;
}

Canvas draw_strip_panel(int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  c.vertical_gradient(fbox(w, h), rgb(120, 90, 60), rgb(80, 55, 35));
  c.fill_rect({0, fh - 6, fw, fh}, rgb(50, 35, 20));
  // Wells under the five silhouette slots (design x 253 ... 774 at y 722, the panel's top at
  // the screen's top edge) and light plates behind the black time and hint labels.
  for (float x : {253.0f, 380.0f, 514.0f, 644.0f, 774.0f}) {
    // 46 is the slot's height turned to y down, 768 - 722. Only the centres scale with the width;
    // the wells stay 112 x 88. At 1024 the first spans x 197 to 309, clear of the left plate's
    // edge at 170.
    const Box well{x * fw / 1024 - 56, 46 - 44, x * fw / 1024 + 56, 46 + 44};
    c.fill_round_rect(well, 10, rgb(235, 225, 200));
    c.stroke_round_rect(well, 10, 3, rgb(60, 40, 25));
  }
  c.fill_round_rect({12, 6, 170, fh - 14}, 10, rgb(240, 230, 205));
  c.fill_round_rect({fw - 170, 6, fw - 12, fh - 14}, 10, rgb(240, 230, 205));
  return c;
}

Canvas draw_board(const Font& font, int w, int h, std::string_view heading, Rgba fill) {
  Canvas c(w, h);
  const Box b = fbox(w, h);
  c.fill_round_rect(b, 24, shade(fill, 0.5f));
  // Only the colour channels of `fill` are used here; the alpha is set to 235 whatever the caller
  // passes.
  c.fill_round_rect(b.inset(10), 18, rgb(fill.r, fill.g, fill.b, 235));
  c.stroke_round_rect(b.inset(18), 14, 2, rgb(255, 255, 255, 90));
  if (!heading.empty()) {
    draw_text_in(font, c, heading, {b.x0 + 40, b.y0 + 22, b.x1 - 40, b.y0 + 22 + h * 0.09f}, 0,
                 rgb(255, 255, 255, 170));
  }
  return c;
}

Canvas draw_frame_box(int w, int h, Rgba colour) {
  Canvas c(w, h);
  const Box b = fbox(w, h);
  // Nothing fills the middle, so it keeps whatever a new canvas holds.
  c.stroke_round_rect(b, 14, 10, colour);
  c.stroke_round_rect(b.inset(12), 8, 2, shade(colour, 1.3f));
  return c;
}

}  // namespace dusk::assets
