#include <cmath>

#include "assets/generator/art.h"

namespace dusk::assets {
namespace {

// The pictures behind the two puzzles, drawn once in screen pixels (y down) so every piece
// is cut from the same picture and the placed slots join up seamlessly.
// Case 3's evidence is a photograph of its criminal, the left candidate; the pieces' slots
// cluster around x 390-620, y 256-550, and the figure fills that cluster.
Canvas case3_picture(const Font& font) {
  Canvas c(kScreenWidth, kScreenHeight);
  const Box photo{380, 768 - 560, 632, 768 - 248};
  c.fill_rect(photo, rgb(245, 240, 228, 110));
  // Head in the upper cluster of slots, shoulders narrow enough for the lower ones.
  Canvas person = draw_person(3, false, PersonPose::kCutout, 135, 232, font);
  c.draw(person, 420, 768 - 550);
  return c;
}

Canvas case5_picture() {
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
  // A lone figure on the pier.
  c.fill_ellipse({photo.x0 + 52, photo.y0 + 78, photo.x0 + 64, photo.y0 + 90}, rgb(10, 10, 12));
  c.fill_rect({photo.x0 + 50, photo.y0 + 90, photo.x0 + 66, photo.y0 + 120}, rgb(10, 10, 12));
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
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) piece.blend(x, y, picture.at(left + x, top + y));
  }
  piece.stroke_round_rect(piece.bounds(), 2, 2, rgb(255, 255, 255, 110));
  return piece;
}

}  // namespace

Canvas draw_piece(const AssetEntry& e, const Font& font) {
  if (e.family == AssetFamily::kSentencePiece) {
    Canvas c(e.width, e.height);
    c.fill_round_rect(c.bounds(), 6, rgb(250, 244, 220));
    c.stroke_round_rect(c.bounds(), 6, 2, rgb(120, 90, 50));
    draw_text_in(font, c, sentence_words(e.number), c.bounds(), 8, rgb(40, 30, 20));
    return c;
  }
  static const Canvas case3 = case3_picture(font);
  static const Canvas case5 = case5_picture();
  return cut_piece(e.family == AssetFamily::kPuzzlePiece ? case3 : case5, e);
}

}  // namespace dusk::assets
