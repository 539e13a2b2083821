// The words in the generated pictures as a player reads them on the 1024 x 768 screen: large
// enough at the scale each picture is shown at, and not hidden by what the screens draw over
// them (the locks of the selection screens, the jail bars, the result labels of the tasks, the
// loose puzzle pieces).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "game/finale/puzzle_geometry.h"
#include "game/menus/menu_places.h"
#include "tests/assets/drawn_words.h"
#include "tests/assets/set_image.h"

namespace dusk::assets {
namespace {

// The smallest scale the screens show an image at (1 for most; the case pictures at 0.7, the
// level pictures and the sound button at 0.9).
float shown_scale(const AssetEntry& e) {
  const std::string& n = e.name;
  if (n == "coming-soon.png" || (n.size() == 10 && n.starts_with("case-") && n.ends_with(".png"))) return 0.7f;
  if (n.starts_with("case-") &&
      (n.ends_with("-level-1.png") || n.ends_with("-level-2.png") || n.ends_with("-levelscreen-3.png")))
    return 0.9f;
  if (n.starts_with("MAIN_SCREEN_Sound")) return 0.9f;
  return 1.0f;
}

// Pixel height as the font has it (ascent to descent), as on the screen.
constexpr float kSmallestText = 14.0f;

TEST(Legibility, NoWordsInAnyPictureAreSmallerThanFourteenPixelsOnTheScreen) {
  int lines = 0;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.kind != AssetKind::kImage) continue;
    const float scale = shown_scale(e);
    for (const DrawnLine& l : words_of(e.name)) {
      EXPECT_GE(l.px * scale, kSmallestText) << e.name << ": \"" << l.text << "\" is " << l.px * scale << " px";
      ++lines;
    }
  }
  EXPECT_GT(lines, 100);
}

struct Shown {
  std::string image;
  Vec2 at;
  float scale = 1.0f;
};

// How many pixels of `cover`, drawn over `under`, hide some of its words (any pixel more than
// faintly opaque inside a line's box); the first such line in `hidden`.
int covered_pixels(const Shown& under, const std::vector<DrawnLine>& words, const Shown& cover, std::string* hidden) {
  const AssetEntry* u = find_asset(under.image);
  const SetImage c = load_set_image(cover.image);
  if (!u || c.rgba.empty()) return -1;
  int count = 0;
  for (const DrawnLine& l : words) {
    // The line's box on the screen (y up), then in the cover's pixels (y down).
    const float sx0 = under.at.x + (l.box.x0 - u->width / 2.0f) * under.scale;
    const float sx1 = under.at.x + (l.box.x1 - u->width / 2.0f) * under.scale;
    const float sy_top = under.at.y + (u->height / 2.0f - l.box.y0) * under.scale;
    const float sy_bottom = under.at.y + (u->height / 2.0f - l.box.y1) * under.scale;
    const int x0 = std::max(0, static_cast<int>((sx0 - cover.at.x) / cover.scale + c.w / 2.0f));
    const int x1 = std::min(c.w, static_cast<int>((sx1 - cover.at.x) / cover.scale + c.w / 2.0f) + 1);
    const int y0 = std::max(0, static_cast<int>(c.h / 2.0f - (sy_top - cover.at.y) / cover.scale));
    const int y1 = std::min(c.h, static_cast<int>(c.h / 2.0f - (sy_bottom - cover.at.y) / cover.scale) + 1);
    int here = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) here += c.alpha(x, y) > 40;
    if (here > 0 && hidden->empty()) *hidden = l.text;
    count += here;
  }
  return count;
}

// Each screen where the game draws one image over another that has words on it.
struct Overlay {
  std::string where;
  std::vector<Shown> under;
  std::vector<Shown> over;
};

std::vector<Overlay> overlays() {
  std::vector<Overlay> out;
  // Locks over the cases and levels not yet open (the last case's lock stands on the
  // coming-soon sign).
  for (int k = 2; k <= game::kCaseCount; ++k) {
    out.push_back({"case selection, lock " + std::to_string(k - 1),
                   {{"case-" + std::to_string(k) + ".png", game::kCaseButtonPlaces[k - 1], 0.7f}},
                   {{"lock.png", game::kCaseButtonPlaces[k - 1], 0.7f}}});
  }
  if (game::kComingSoonSlot != 0) {
    const Vec2 sign = game::case_slot(game::kComingSoonSlot).place;
    out.push_back({"case selection, lock " + std::to_string(game::kCaseCount),
                   {{"coming-soon.png", sign, 0.7f}},
                   {{"lock.png", sign, 0.7f}}});
  }
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const std::string p = "case-" + std::to_string(c);
    for (int m = 2; m <= 3; ++m) {
      const Vec2 at = game::kLevelSelectionButtonPlaces[m - 1];
      out.push_back({"level selection of case " + std::to_string(c) + ", lock " + std::to_string(m - 1),
                     {{p + (m == 2 ? "-level-2.png" : "-levelscreen-3.png"), at, 0.9f}},
                     {{"lock.png", at, 0.9f}}});
    }
  }
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const game::CaseRecord& r = game::case_record(c);
    const std::string where = "case " + std::to_string(c) + " finale";
    out.push_back({where + ", jail", {{std::string(r.criminal_portrait), {300, 384}}}, {{"jail.png", {300, 384}}}});
    // The task's screen when its result label comes.
    std::vector<Shown> task = {{std::string(r.task_prompt), {512, 620}}};
    Vec2 label_at{512, 384};
    if (c <= 2) {
      task.push_back({std::string(r.scan_image), {700, 384}});
      label_at = {700, 250};
    }
    if (c == 1 || c == 2 || c == 4) {
      task.push_back({std::string(r.left_candidate), {250, 384}});
      task.push_back({std::string(r.right_candidate), {250, 384}});
    }
    if (c == 4) {
      task.push_back({"alphabets-page.png", {700, 450}});
      task.push_back({"1.png", {627, 403}});
      task.push_back({"3.png", {695, 403}});
      task.push_back({"6.png", {767, 403}});
      label_at = {512, 350};
    }
    if (c == 5) {
      for (const game::PieceSpot& s : game::case_record(5).sentence) task.push_back({std::string(s.image), s.slot});
    }
    out.push_back({where + ", result", task, {{"match-found.png", label_at}, {"no-match-found.png", label_at}}});
    // The loose pieces where the task puts them, beside its title.
    if (c == 3 || c == 5) {
      std::vector<Shown> loose;
      for (const PuzzlePiece& p : puzzle_pieces())
        if ((p.family == AssetFamily::kPuzzlePiece) == (c == 3)) loose.push_back({std::string(p.image), p.start});
      out.push_back({where + ", loose pieces", {{std::string(r.task_prompt), {512, 620}}}, loose});
    }
  }
  return out;
}

TEST(Legibility, NothingTheScreensDrawOverAPictureHidesItsWords) {
  int checked = 0;
  for (const Overlay& o : overlays()) {
    for (const Shown& under : o.under) {
      const std::vector<DrawnLine> words = words_of(under.image);
      for (const Shown& over : o.over) {
        std::string hidden;
        const int pixels = covered_pixels(under, words, over, &hidden);
        EXPECT_EQ(pixels, 0) << o.where << ": " << over.image << " hides \"" << hidden << "\" of " << under.image;
        checked += !words.empty();
      }
    }
  }
  EXPECT_GT(checked, 40);
}

TEST(Legibility, OnlyTheClosedEnvelopeAsksForTheTap) {
  // The title stays up after the envelope is opened; the envelope itself goes.
  EXPECT_FALSE(says(words_of(std::string(game::case_record(4).task_prompt)), "TAP"));
  EXPECT_TRUE(says(words_of("envolope.png"), "TAP"));
}

}  // namespace
}  // namespace dusk::assets
