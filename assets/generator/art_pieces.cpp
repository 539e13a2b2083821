#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"

namespace dusk::assets {
namespace {

// Where one piece lies once placed, in screen pixels (y down), rounded as the cut takes it.
struct Cut {
  int left = 0, top = 0, width = 0, height = 0;
  bool holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

Cut placed_cut(const PuzzlePiece& p) {
  const AssetEntry* e = find_asset(p.image);
  const int w = e ? e->width : 1, h = e ? e->height : 1;
  return {static_cast<int>(std::lround(p.slot.x - w / 2.0f)),
          static_cast<int>(std::lround(kScreenHeight - p.slot.y - h / 2.0f)), w, h};
}

// The placed pieces of one picture, in the game's piece order, and which of them each pixel
// of the assembled picture belongs to. The slots overlap, so a pixel under several of them
// goes to one only: the pieces then share no picture, as a cut photograph's would. The owner
// is the first in a priority order over the pieces; the order chosen leaves every piece one
// connected part with straight edges, as few slivers as the slots allow, and the smallest part
// as large as it can be.
class Cutting {
 public:
  explicit Cutting(AssetFamily family) {
    for (const PuzzlePiece& p : puzzle_pieces()) {
      if (p.family == family) {
        cuts_.push_back(placed_cut(p));
        numbers_.push_back(p.number);
      }
    }
    if (cuts_.empty()) return;
    x0_ = y0_ = 1 << 20;
    for (const Cut& c : cuts_) {
      x0_ = std::min(x0_, c.left);
      y0_ = std::min(y0_, c.top);
      x1_ = std::max(x1_, c.left + c.width);
      y1_ = std::max(y1_, c.top + c.height);
    }
    choose_owners();
  }

  // The assembled picture's bounds (every slot inside), in screen pixels.
  Box bounds() const {
    return {static_cast<float>(x0_), static_cast<float>(y0_), static_cast<float>(x1_), static_cast<float>(y1_)};
  }

  // Cuts piece `number` out of `picture` (drawn in screen pixels). A piece keeps the pixels
  // it owns and a one-pixel seam of its neighbours' (the same picture there), so pieces
  // placed at fractional points and filtered leave no crack between them. Every other pixel
  // is clear but keeps the picture's colour, so filtering at the cut edges blends no fringe.
  Canvas cut(const Canvas& picture, int number, int width, int height) const {
    Canvas piece(width, height);
    const auto k = static_cast<int>(std::find(numbers_.begin(), numbers_.end(), number) - numbers_.begin());
    if (k >= static_cast<int>(cuts_.size())) return piece;
    const Cut& c = cuts_[static_cast<std::size_t>(k)];
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int sx = c.left + x, sy = c.top + y;
        Rgba px = picture.at(sx, sy);
        bool keep = false;
        for (int dy = -1; dy <= 1 && !keep; ++dy)
          for (int dx = -1; dx <= 1 && !keep; ++dx) keep = owner(sx + dx, sy + dy) == k;
        if (!keep || owner(sx, sy) < 0) px.a = 0;
        piece.put(x, y, px);
      }
    }
    return piece;
  }

 private:
  int owner(int x, int y) const {
    if (x < x0_ || x >= x1_ || y < y0_ || y >= y1_) return -1;
    return owners_[static_cast<std::size_t>((y - y0_) * (x1_ - x0_) + (x - x0_))];
  }

  std::vector<int> owners_for(const std::vector<int>& order) const {
    std::vector<int> out(static_cast<std::size_t>((x1_ - x0_) * (y1_ - y0_)), -1);
    for (int y = y0_; y < y1_; ++y) {
      for (int x = x0_; x < x1_; ++x) {
        for (int k : order) {
          if (cuts_[static_cast<std::size_t>(k)].holds(x, y)) {
            out[static_cast<std::size_t>((y - y0_) * (x1_ - x0_) + (x - x0_))] = k;
            break;
          }
        }
      }
    }
    return out;
  }

  // The area of piece k's part, or 0 when the part falls apart into several.
  int connected_area(const std::vector<int>& owners, int k) const {
    const int w = x1_ - x0_;
    std::vector<std::uint8_t> seen(owners.size(), 0);
    int total = 0, reached = 0;
    std::vector<int> stack;
    for (std::size_t i = 0; i < owners.size(); ++i) {
      if (owners[i] != k) continue;
      ++total;
      if (stack.empty() && reached == 0) {
        stack.push_back(static_cast<int>(i));
        seen[i] = 1;
        while (!stack.empty()) {
          const int at = stack.back();
          stack.pop_back();
          ++reached;
          const int x = at % w;
          for (int next : {at - w, at + w, x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1}) {
            if (next < 0 || next >= static_cast<int>(owners.size())) continue;
            const auto n = static_cast<std::size_t>(next);
            if (owners[n] == k && !seen[n]) {
              seen[n] = 1;
              stack.push_back(next);
            }
          }
        }
      }
    }
    return total == reached ? total : 0;
  }

  // Pixels of any part that lie on a run narrower than kThin across or down it: slivers
  // that would make a piece's edge ragged.
  int thin_pixels(const std::vector<int>& owners) const {
    constexpr int kThin = 10;
    const int w = x1_ - x0_, h = y1_ - y0_;
    std::vector<std::uint8_t> thin(owners.size(), 0);
    auto mark_runs = [&](int lines, int length, auto index) {
      for (int a = 0; a < lines; ++a) {
        for (int b = 0; b < length;) {
          const int k = owners[index(a, b)];
          int e = b;
          while (e < length && owners[index(a, e)] == k) ++e;
          if (k >= 0 && e - b < kThin)
            for (int i = b; i < e; ++i) thin[index(a, i)] = 1;
          b = e;
        }
      }
    };
    mark_runs(h, w, [w](int y, int x) { return static_cast<std::size_t>(y * w + x); });
    mark_runs(w, h, [w](int x, int y) { return static_cast<std::size_t>(y * w + x); });
    return static_cast<int>(std::count(thin.begin(), thin.end(), 1));
  }

  // Of every priority order: parts in one piece each, then the fewest sliver pixels, then the
  // largest smallest part.
  void choose_owners() {
    std::vector<int> order(cuts_.size());
    std::iota(order.begin(), order.end(), 0);
    bool have = false;
    int best_thin = 0, best_smallest = 0;
    do {
      std::vector<int> owners = owners_for(order);
      int smallest = 1 << 30;
      for (int k = 0; k < static_cast<int>(cuts_.size()); ++k) smallest = std::min(smallest, connected_area(owners, k));
      if (smallest == 0) continue;
      const int thin = thin_pixels(owners);
      if (!have || thin < best_thin || (thin == best_thin && smallest > best_smallest)) {
        have = true;
        best_thin = thin;
        best_smallest = smallest;
        owners_ = std::move(owners);
      }
    } while (std::next_permutation(order.begin(), order.end()));
    if (!have) owners_ = owners_for(order);  // no order keeps every part whole: the first one
  }

  std::vector<Cut> cuts_;
  std::vector<int> numbers_;
  std::vector<int> owners_;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

// The pictures behind the two puzzles, drawn once in screen pixels (y down) over the whole of
// the slots' bounds, so every piece is cut from the same picture and has no frame of its own.
// Case 3's evidence is a photograph of its criminal.
Canvas case3_picture(const Kit& kit, const Box& photo) {
  Canvas c(kScreenWidth, kScreenHeight);
  c.vertical_gradient(photo, rgb(150, 175, 200), rgb(205, 192, 170));
  // A doorway behind her: the room the photo was torn in.
  const Box door{photo.x0 + photo.width() * 0.62f, photo.y0 + 18, photo.x1 - 14, photo.y1};
  c.fill_rect(door, rgb(120, 90, 62));
  c.fill_rect(door.inset(6), rgb(140, 106, 74));
  c.fill_ellipse({door.x0 + 10, door.cy() + 4, door.x0 + 20, door.cy() + 14}, rgb(230, 200, 90));
  c.fill_rect({photo.x0, photo.y1 - 40, photo.x1, photo.y1}, rgb(150, 120, 96));
  // Head and shoulders, the face where the pieces overlap most, so no piece is all wall.
  const float cx = photo.x0 + photo.width() * 0.53f, head = photo.width() * 0.62f;
  const float chin = photo.y0 + photo.height() * 0.62f;
  c.fill_ellipse({cx - head * 0.62f, chin - head * 0.12f, cx + head * 0.62f, chin + head * 1.2f}, rgb(92, 62, 96));
  c.fill_polygon({cx - head * 0.2f, chin - head * 0.1f, cx + head * 0.2f, chin - head * 0.1f, cx, chin + head * 0.32f},
                 rgb(238, 232, 224));
  draw_icon(c, kit.icons, person_icon(3, criminal_on_right(3)),
            {cx - head / 2, chin - head * 0.95f, cx + head / 2, chin + head * 0.05f});
  return c;
}

Canvas case5_picture(const Kit& kit, const Box& photo) {
  Canvas c(kScreenWidth, kScreenHeight);
  const float sea = photo.y0 + 110;
  // A moonlit night, lighter than the dark board the loose pieces lie on.
  c.vertical_gradient({photo.x0, photo.y0, photo.x1, sea}, rgb(52, 70, 130), rgb(128, 132, 186));
  c.vertical_gradient({photo.x0, sea, photo.x1, photo.y1}, rgb(58, 92, 128), rgb(30, 54, 82));
  c.fill_ellipse({photo.x1 - 60, photo.y0 + 14, photo.x1 - 30, photo.y0 + 44}, rgb(250, 240, 200));
  // The criminal stands on the pier behind its rail, in a dark coat.
  c.fill_ellipse({photo.x0 + 14, sea - 18, photo.x0 + 98, sea + 64}, rgb(46, 48, 66));
  c.fill_polygon({photo.x0 + 46, sea - 16, photo.x0 + 66, sea - 16, photo.x0 + 56, sea + 6}, rgb(200, 196, 186));
  // The pier and a moored ship.
  c.fill_rect({photo.x0, sea + 10, photo.x0 + 120, sea + 24}, rgb(110, 80, 50));
  for (float x = photo.x0 + 10; x < photo.x0 + 120; x += 26)
    c.fill_rect({x, sea + 24, x + 6, photo.y1}, rgb(80, 60, 40));
  c.fill_polygon({photo.x0 + 110, sea - 6, photo.x1 - 8, sea - 6, photo.x1 - 30, sea + 18, photo.x0 + 128, sea + 18},
                 rgb(30, 30, 36));
  c.fill_rect({photo.x0 + 140, sea - 32, photo.x0 + 178, sea - 6}, rgb(40, 40, 48));
  c.fill_rect({photo.x0 + 148, sea - 26, photo.x0 + 156, sea - 18}, rgb(250, 220, 120));
  c.line(photo.x0 + 188, photo.y0 + 40, photo.x0 + 188, sea - 6, 3, rgb(40, 40, 48));
  // The moon's path on the water.
  for (float y = sea + 30; y < photo.y1; y += 12)
    c.fill_rect({photo.x1 - 58, y, photo.x1 - 32, y + 3}, rgb(120, 130, 150, 120));
  // Their face, lit by the ship's lamp.
  draw_icon(c, kit.icons, person_icon(5, criminal_on_right(5)), {photo.x0 + 24, sea - 74, photo.x0 + 88, sea - 10},
            0.8f, rgb(40, 40, 70));
  return c;
}

// The sentence's slots stand apart in their row, so its four slips cannot tile; they are cut
// from one strip of paper all the same, its grain and rule running on from slip to slip.
Canvas sentence_strip(const Box& strip) {
  Canvas c(kScreenWidth, kScreenHeight);
  c.vertical_gradient(strip, rgb(252, 247, 226), rgb(236, 226, 196));
  Dice dice(1905);
  for (int i = 0; i < 220; ++i) {
    const float x = dice.uniform(strip.x0, strip.x1), y = dice.uniform(strip.y0 + 2, strip.y1 - 2);
    c.line(x, y, x + dice.uniform(4, 14), y + dice.uniform(-0.6f, 0.6f), 1, rgb(190, 170, 130, 60));
  }
  c.line(strip.x0, strip.y1 - 7, strip.x1, strip.y1 - 7, 1, rgb(170, 120, 110, 150));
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

struct CutPicture {
  Cutting cutting;
  Canvas picture;
};

}  // namespace

Canvas draw_piece(const AssetEntry& e, const Kit& kit) {
  static const CutPicture case3 = [&] {
    Cutting cutting(AssetFamily::kPuzzlePiece);
    Canvas picture = case3_picture(kit, cutting.bounds());
    return CutPicture{std::move(cutting), std::move(picture)};
  }();
  static const CutPicture case5 = [&] {
    Cutting cutting(AssetFamily::kEvidencePiece);
    Canvas picture = case5_picture(kit, cutting.bounds());
    return CutPicture{std::move(cutting), std::move(picture)};
  }();
  static const CutPicture sentence = [] {
    Cutting cutting(AssetFamily::kSentencePiece);
    Canvas picture = sentence_strip(cutting.bounds());
    return CutPicture{std::move(cutting), std::move(picture)};
  }();
  if (e.family == AssetFamily::kSentencePiece) {
    Canvas c = sentence.cutting.cut(sentence.picture, e.number, e.width, e.height);
    // One type size for the four slips, as one typed line would have.
    constexpr float kPad = 8;
    float px = (e.height - 2 * kPad) * 1.1f;
    for (int n = 1; n <= 4; ++n) px = std::min(px, kit.font.fit(sentence_words(n), e.width - 2 * kPad, px));
    kit.font.draw(c, sentence_words(e.number), e.width / 2.0f, e.height / 2.0f - 2, px, rgb(40, 30, 20));
    return c;
  }
  const CutPicture& from = e.family == AssetFamily::kPuzzlePiece ? case3 : case5;
  return from.cutting.cut(from.picture, e.number, e.width, e.height);
}

}  // namespace dusk::assets
