#include <cmath>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"

namespace dusk::assets {
namespace {

// The pictures behind the two puzzles, drawn once in screen pixels (y down) so every piece
// is cut from the same picture and the placed slots join up seamlessly.
// Case 3's evidence is a photograph of its criminal; the pieces' slots cluster around
// x 390-620, y 256-550, and the photo fills that cluster.
Canvas case3_picture(const Kit& kit) {
  Canvas c(kScreenWidth, kScreenHeight);
  const Box photo{388, 768 - 557, 623, 768 - 256};
  c.fill_rect(photo, rgb(248, 244, 232));
  c.vertical_gradient(photo.inset(10), rgb(150, 175, 200), rgb(200, 190, 170));
  const Box frame = photo.inset(10);
  Canvas person = draw_person(kit, 3, criminal_on_right(3), PersonPose::kCutout, static_cast<int>(frame.width()),
                              static_cast<int>(frame.height() * 0.8f));
  c.draw(person, static_cast<int>(frame.x0), static_cast<int>(frame.y1 - person.height()));
  return c;
}

Canvas case5_picture(const Kit& kit) {
  Canvas c(kScreenWidth, kScreenHeight);
  const Box photo{400, 768 - 572, 612, 768 - 378};
  c.vertical_gradient({photo.x0, photo.y0, photo.x1, photo.y0 + 110}, rgb(15, 20, 55), rgb(60, 50, 100));
  c.vertical_gradient({photo.x0, photo.y0 + 110, photo.x1, photo.y1}, rgb(20, 45, 70), rgb(8, 20, 35));
  c.fill_ellipse({photo.x1 - 60, photo.y0 + 14, photo.x1 - 30, photo.y0 + 44}, rgb(250, 240, 200));
  // The pier and a moored ship.
  c.fill_rect({photo.x0, photo.y0 + 120, photo.x0 + 120, photo.y0 + 134}, rgb(110, 80, 50));
  for (float x = photo.x0 + 10; x < photo.x0 + 120; x += 26)
    c.fill_rect({x, photo.y0 + 134, x + 6, photo.y1}, rgb(80, 60, 40));
  c.fill_polygon({photo.x0 + 110, photo.y0 + 104, photo.x1 - 8, photo.y0 + 104, photo.x1 - 30, photo.y0 + 128,
                  photo.x0 + 128, photo.y0 + 128},
                 rgb(30, 30, 36));
  c.fill_rect({photo.x0 + 140, photo.y0 + 78, photo.x0 + 178, photo.y0 + 104}, rgb(40, 40, 48));
  c.fill_rect({photo.x0 + 148, photo.y0 + 84, photo.x0 + 156, photo.y0 + 92}, rgb(250, 220, 120));
  c.line(photo.x0 + 188, photo.y0 + 40, photo.x0 + 188, photo.y0 + 104, 3, rgb(40, 40, 48));
  // The criminal on the pier, lit by the ship's lamp.
  draw_icon(c, kit.icons, person_icon(5, criminal_on_right(5)),
            {photo.x0 + 22, photo.y0 + 56, photo.x0 + 92, photo.y0 + 122}, 0.8f, rgb(40, 40, 70));
  return c;
}

const char* sentence_words(int number) {
  switch (number) {
    case 1:
      return "THE DOCK";
    case 2:
      return "AT NIGHT";
    case 3:
      return "HE WAS";
    default:
      return "SEEN AT";
  }
}

Canvas cut_piece(const Canvas& picture, const AssetEntry& e) {
  DesignPoint slot{};
  for (const PuzzlePiece& p : puzzle_pieces()) {
    if (p.family == e.family && p.number == e.number) slot = p.slot;
  }
  Canvas piece(e.width, e.height);
  const int left = static_cast<int>(std::lround(slot.x - e.width / 2.0f));
  const int top = static_cast<int>(std::lround(kScreenHeight - slot.y - e.height / 2.0f));
  // No border: placed pieces overlap, and each must continue its neighbours' pixels.
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) piece.put(x, y, picture.at(left + x, top + y));
  }
  return piece;
}

}  // namespace

Canvas draw_piece(const AssetEntry& e, const Kit& kit) {
  const Font& font = kit.font;
  if (e.family == AssetFamily::kSentencePiece) {
    Canvas c(e.width, e.height);
    c.fill_round_rect(c.bounds(), 6, rgb(250, 244, 220));
    c.stroke_round_rect(c.bounds(), 6, 2, rgb(120, 90, 50));
    draw_text_in(font, c, sentence_words(e.number), c.bounds(), 8, rgb(40, 30, 20));
    return c;
  }
  static const Canvas case3 = case3_picture(kit);
  static const Canvas case5 = case5_picture(kit);
  return cut_piece(e.family == AssetFamily::kPuzzlePiece ? case3 : case5, e);
}

}  // namespace dusk::assets
