/*
 * Gathers each case's two search levels, finale, level selection and button into one constexpr
 * row, and derives the case and level counts from the number of rows. Case numbers are row
 * positions plus one, so inserting a row in the middle renumbers every later case and shifts which
 * stored progress keys belong to it; new cases belong at the end. The functions after the table
 * run at compile time, so a row that fails one of their checks stops the build instead of reaching
 * a screen.
 */
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "game/app/game_shape.h"
#include "game/finale/case_records.h"
#include "game/level/level_record.h"
#include "game/level/object_layouts.h"
#include "game/menus/case_button.h"
#include "game/menus/level_family.h"

// The case book: everything the game knows about one case is one row here. The tables the
// screens read (kLevelRecords, case_record(n), kLevelFamilies, kCaseButtonPlaces) are views
// of it, and the asset list, the manifest and the generator follow from it. A new case is a
// new row (and its art in the generator's case art book).
namespace dusk::game {

// The rows use designated initialisers, which must follow the order of declaration, and a field
// left out gets its default without an error. A field added here or in one of the records
// therefore needs its own test in case_book_detail, or rows that omit it can still compile.
struct CaseBookEntry {
  // Level m sits at index m - 1. A row that lists only one level leaves the second record empty,
  // and level_complete then rejects the row.
  std::array<LevelRecord, kSearchLevelsPerCase> levels;  // level 1, level 2
  // Which of its fields must be filled depends on the task: a magnifier finale needs scan_image,
  // while a puzzle needs picture instead. See task_fields_complete.
  CaseRecord finale;                                     // its number is the row's
  // The flags back_grows_in and resets_level1_word are not part of the compile-time checks, since
  // false is a valid choice for both; case 3, for example, sets both to false. Set them on purpose
  // in a new row.
  LevelFamily selection;                                 // the case's level selection
  // The slot is written out rather than taken from the row's position. In the present rows it
  // equals the case number, but the check only asks for at least 1, so keep slots distinct by
  // hand.
  CaseButton button;                                     // its button on the case selection
};

// clang-format off
inline constexpr CaseBookEntry kCaseBook[] = {
    // ---- Case 1
    {.levels = {{
         {.class_name = "case1_level1", .background = "case-1-level-1-bg.png", .image_family = "case-1-level-1",
          .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 20},
         {.class_name = "case1_leevl2", .background = "case-1-level-2-bg.png", .image_family = "case-1-level-2",
          .layout = kLayoutC, .button_sound = kButtonTap, .decoy_count = 30},
     }},
     .finale = {.class_name = "case1_level3", .background = "case-1-level-3-bg.png", .image_family = "case-1-level-3",
                .objects = kFinaleLayout1, .decoy_count = 25, .evidence_panel = "case-1-evidence-panel.png",
                .left_candidate = "case-1-suspect-2.png", .right_candidate = "case-1-criminal-2.png",
                .criminal = Side::kRight, .criminal_portrait = "case-1-criminal.png", .officer_scale = 0.9f,
                .task_prompt = "match-the-shoe-print.png",
                .choice_title = "guess-and-choose-the-criminal.png", .button_sound = "buttontap.mp3",
                .pick_sound = "when tap any.mp3", .arrest_sound = "when tap any.mp3", .task = TaskKind::kMagnifier,
                .scan_image = "case-1-scan-evidence.png"},
     .selection = {.class_name = "level_screen", .title_image = "case-1-title.png",
                   .level_images = {"case-1-level-1.png", "case-1-level-2.png", "case-1-levelscreen-3.png"},
                   .back_grows_in = true, .back_sound = "buttontap.mp3", .resets_level1_word = true},
     .button = {.image = "case-1.png", .slot = 1, .log_after = "444", .lock_log_after = {}}},
    // ---- Case 2
    {.levels = {{
         {.class_name = "case2_level1", .background = "case-2-level-1-bg.png", .image_family = "case-2-level-1",
          .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 25},
         {.class_name = "case2_level2", .background = "case-2-level-2-bg.png", .image_family = "case-2-level-2",
          .layout = kLayoutD, .button_sound = kWhenTapAny, .decoy_count = 25},
     }},
     .finale = {.class_name = "case2_level3", .background = "case-2-level-3-bg.png", .image_family = "case-2-level-3",
                .objects = kFinaleLayout2, .decoy_count = 25, .evidence_panel = "case-2-evidence-panel.png",
                .left_candidate = "case-2-suspect-2.png", .right_candidate = "case-2-criminal-2.png",
                .criminal = Side::kRight, .criminal_portrait = "case-2-criminal.png", .officer_scale = 1.0f,
                .task_prompt = "match-the-driving-license.png",
                .choice_title = "guess-and-choose-the-criminal.png", .button_sound = "when tap any.mp3",
                .pick_sound = "when tap any.mp3", .arrest_sound = "when tap any.mp3", .task = TaskKind::kMagnifier,
                .scan_image = "case-2-scan-evidence.png"},
     .selection = {.class_name = "level_screen2", .title_image = "case-2-title.png",
                   .level_images = {"case-2-level-1.png", "case-2-level-2.png", "case-2-levelscreen-3.png"},
                   .back_grows_in = false, .back_sound = "touch.mp3", .resets_level1_word = true},
     .button = {.image = "case-2.png", .slot = 2, .log_after = "555", .lock_log_after = "1010"}},
    // ---- Case 3: level 1 reuses the object and silhouette pictures of case 2 level 1.
    {.levels = {{
         {.class_name = "case3_level1", .background = "case-3-level-1-bg.png", .image_family = "case-2-level-1",
          .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 25},
         {.class_name = "case3_level2", .background = "case-3-level-2-bg.png", .image_family = "case-3-level-2",
          .layout = kLayoutE, .button_sound = kWhenTapAny, .decoy_count = 25},
     }},
     .finale = {.class_name = "case3_level3", .background = "case-3-level-3-bg.png", .image_family = "case-3-level-3",
                .objects = kFinaleLayout2, .decoy_count = 25, .evidence_panel = "case-3-evidence-panel.png",
                .left_candidate = "case-3-suspect-2.png", .right_candidate = "case-3-criminal-2.png",
                .criminal = Side::kLeft, .criminal_portrait = "case-3-suspect.png", .officer_scale = 1.0f,
                .task_prompt = "solve-the-puzzle.png",
                .choice_title = "guess-and-choose-the-criminal.png", .button_sound = "when tap any.mp3",
                .pick_sound = "buttontap.mp3", .arrest_sound = "touch.mp3", .task = TaskKind::kPuzzle,
                .picture = {{
                    {"part-1.png", {453.147552f, 492.706787f}, {720, 560}},
                    {"part-2.png", {557.882202f, 499.678284f}, {770, 350}},
                    {"part-3.png", {527.88855f, 463.766937f}, {200, 280}},
                    {"part-4.png", {470.008881f, 316.06839f}, {610, 250}},
                    {"part-5.png", {524.970215f, 411.886017f}, {230, 530}},
                }}},
     .selection = {.class_name = "level_screen3", .title_image = "case-3-title.png",
                   .level_images = {"case-3-level-1.png", "case-3-level-2.png", "case-3-levelscreen-3.png"},
                   .back_grows_in = false, .back_sound = "buttontap.mp3", .resets_level1_word = false},
     .button = {.image = "case-3.png", .slot = 3, .log_after = "666", .lock_log_after = "1011"}},
    // ---- Case 4
    {.levels = {{
         {.class_name = "case4_level1", .background = "case-4-level-1-bg.png", .image_family = "case-4-level-1",
          .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 30},
         {.class_name = "case4_level2", .background = "case-4-level-2-bg.png", .image_family = "case-4-level-2",
          .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 30},
     }},
     .finale = {.class_name = "case4_level3", .background = "case-4-level-3-bg.png", .image_family = "case-4-level-3",
                .objects = kLayoutA, .decoy_count = 30, .evidence_panel = "case-4-evidence-panel.png",
                .left_candidate = "case-4-suspect-2.png", .right_candidate = "case-4-criminal-2.png",
                .criminal = Side::kRight, .criminal_portrait = "case-4-criminal.png", .officer_scale = 1.0f,
                .task_prompt = "tap-and-open-this-envolope.png",
                .choice_title = "set-this-alphabets-number.png", .button_sound = "when tap any.mp3",
                .pick_sound = "buttontap.mp3", .arrest_sound = "touch.mp3", .task = TaskKind::kEnvelope,
                .cipher_page = "alphabets-page.png", .cipher_digits = {"1.png", "3.png", "6.png"}},
     .selection = {.class_name = "level_screen4", .title_image = "case-4-title.png",
                   .level_images = {"case-4-level-1.png", "case-4-level-2.png", "case-4-levelscreen-3.png"},
                   .back_grows_in = false, .back_sound = "buttontap.mp3", .resets_level1_word = true},
     .button = {.image = "case-4.png", .slot = 4, .log_after = "777", .lock_log_after = "1012"}},
    // ---- Case 5
    {.levels = {{
         {.class_name = "case5_level1", .background = "case-5-level-1-bg.png", .image_family = "case-5-level-1",
          .layout = with_object_at(kLayoutA, 10, {295, 131}), .button_sound = kButtonTap, .decoy_count = 30},
         {.class_name = "case5_level2", .background = "case-5-level-2-bg.png", .image_family = "case-5-level-2",
          .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 30},
     }},
     .finale = {.class_name = "case5_level3", .background = "case-5-level-3-bg.png", .image_family = "case-5-level-3",
                .objects = kFinaleLayout1, .decoy_count = 30, .evidence_panel = "case-5-evidence-panel.png",
                .left_candidate = "case-5-suspect-2.png", .right_candidate = "case-5-criminal-2.png",
                .criminal = Side::kRight, .criminal_portrait = "case-5-criminal.png", .officer_scale = 1.0f,
                .task_prompt = "set-this-sentence-correctly.png",
                .choice_title = "guess-and-choose-the-criminal.png", .button_sound = "when tap any.mp3",
                .pick_sound = "buttontap.mp3", .arrest_sound = "touch.mp3", .task = TaskKind::kSentence,
                // The picture first; then the sentence, whose slots stand in one row at y 230,
                // so read from left to right the parts come in the order 3, 4, 1, 2.
                .picture = {{
                    {"evidence-part-1.png", {469.036102f, 506.730835f}, {720, 560}},
                    {"evidence-part-2.png", {546.857483f, 512.729553f}, {770, 350}},
                    {"evidence-part-3.png", {532.91449f, 496.759979f}, {200, 400}},
                    {"evidence-part-4.png", {542.966431f, 415.858124f}, {610, 350}},
                    {"evidence-part-5.png", {481.033569f, 431.827728f}, {230, 530}},
                }},
                .sentence = {{
                    {"sentence-part-3.png", {250, 230}, {158, 182}},
                    {"sentence-part-4.png", {400, 230}, {508, 172}},
                    {"sentence-part-1.png", {550, 230}, {336, 278}},
                    {"sentence-part-2.png", {700, 230}, {336, 175}},
                }}},
     .selection = {.class_name = "level_screen5", .title_image = "case-5-title.png",
                   .level_images = {"case-5-level-1.png", "case-5-level-2.png", "case-5-levelscreen-3.png"},
                   .back_grows_in = false, .back_sound = "buttontap.mp3", .resets_level1_word = true},
     .button = {.image = "case-5.png", .slot = 5, .log_after = "888", .lock_log_after = "1013"}},
};
// clang-format on

inline constexpr int kCaseCount = static_cast<int>(std::size(kCaseBook));
// Five rows of two levels give 10, so level indices run from 0 to 9 and the stored keys from
// "level1" to "level10". Finales are not counted.
inline constexpr int kSearchLevelCount = kCaseCount * kSearchLevelsPerCase;

// Ask this before calling case_entry with a number that may be out of range: case_entry does no
// check, and n = 0 would turn into the index -1 converted to an unsigned value, far past the
// table.
constexpr bool is_case(int n) { return n >= 1 && n <= kCaseCount; }
// Finales are not search levels: is_search_level(1, 3) is false, although the finale of case 1 has
// the class name case1_level3.
constexpr bool is_search_level(int case_number, int level) {
  return is_case(case_number) && level >= 1 && level <= kSearchLevelsPerCase;
}

// The row of case n (1-based); n must be a case of the book.
constexpr const CaseBookEntry& case_entry(int n) { return kCaseBook[static_cast<std::size_t>(n - 1)]; }

namespace case_book_detail {
// Designated initialisers leave a forgotten field empty; these checks catch one.
constexpr bool level_complete(const LevelRecord& r) {
  // Only three decoy counts are accepted for a search level, so 28 would stop the build here
  // although a finale may use it. The layout is not examined in this function; only finales have
  // their object points tested.
  return !r.class_name.empty() && !r.background.empty() && !r.image_family.empty() && !r.button_sound.empty() &&
         (r.decoy_count == 20 || r.decoy_count == 25 || r.decoy_count == 30);
}
// Each task kind needs its own fields of the record.
constexpr bool task_fields_complete(const CaseRecord& r) {
  // Only the fields of the row's own task are tested; the others may stay empty. There is no
  // default label, so a new TaskKind gets no approval by accident: a row using it fails until a
  // case here names the fields it needs.
  switch (r.task) {
    case TaskKind::kMagnifier:
      return !r.scan_image.empty();
    case TaskKind::kPuzzle:
      return every_piece_named(r.picture);
    case TaskKind::kEnvelope:
      // The envelope task needs its page and every one of its digit pictures. Case 4 gives three
      // digits; with only two, the last entry would stay empty and the row would be refused.
      if (r.cipher_page.empty()) return false;
      for (std::string_view d : r.cipher_digits)
        if (d.empty()) return false;
      return true;
    case TaskKind::kSentence:
      // This task has two stages, first the picture and then the sentence, so both sets of pieces
      // must be filled. Case 5 supplies five picture pieces and four sentence parts.
      return every_piece_named(r.picture) && every_piece_named(r.sentence);
  }
  // Reached only when the task holds a value that no case above names. Returning false makes such
  // a row fail the check.
  return false;
}
// Tests go from the fields every finale shares, through the decoy count and the object points, to
// the fields of its task, and the first failure decides. The criminal's side and officer_scale are
// not tested, so a new row has to set them with care.
constexpr bool finale_complete(const CaseRecord& r) {
  if (r.class_name.empty() || r.background.empty() || r.image_family.empty() || r.evidence_panel.empty() ||
      r.left_candidate.empty() || r.right_candidate.empty() || r.criminal_portrait.empty() || r.task_prompt.empty() ||
      r.choice_title.empty() || r.button_sound.empty() || r.pick_sound.empty() || r.arrest_sound.empty())
    return false;
  if (r.decoy_count < 1 || r.decoy_count > 30) return false;  // the decoy position list has thirty points
  // A layout with too few points leaves the rest at zero, so nine given points out of ten would
  // make the tenth {0, 0} and fail. A point with just one coordinate at zero is still accepted.
  for (const Vec2& p : r.objects)                             // no object of any case lies at the origin
    if (p.x == 0.0f && p.y == 0.0f) return false;
  return task_fields_complete(r);
}
// The title, the back sound and each level image are required. The images are checked one by one,
// so a short list fails on its first empty entry.
constexpr bool selection_complete(const LevelFamily& f) {
  if (f.class_name.empty() || f.title_image.empty() || f.back_sound.empty()) return false;
  for (std::string_view image : f.level_images)
    if (image.empty()) return false;
  return true;
}
// Every level of the book has its own index, and the index gives the level back.
constexpr bool level_indices_round_trip() {
  // Example: level_index(3, 2) is 2 * 2 + 2 - 1 = 5, and level_place(5) is {5 / 2 + 1, 5 % 2 + 1},
  // which is {3, 2} again. Two levels sharing an index could not both come back unchanged.
  for (int c = 1; c <= kCaseCount; ++c)
    for (int m = 1; m <= kSearchLevelsPerCase; ++m) {
      const LevelPlace p = level_place(level_index(c, m));
      // The range matters as well as the round trip, because progress.cpp uses the index directly
      // to reach level_words and the level keys, which have exactly kSearchLevelCount entries.
      if (p.case_number != c || p.level != m || level_index(c, m) < 0 || level_index(c, m) >= kSearchLevelCount)
        return false;
    }
  return true;
}
// Gives a single verdict for the whole book and stops at the first row that fails. The failed
// assertion does not name the row, so look first at the one edited last.
constexpr bool rows_complete() {
  // Here i counts from 0, so i == 0 means case 1. The lock text must be empty for that row and
  // filled for all others: a text for case 1 fails just as an empty one for case 2 does.
  for (int i = 0; i < kCaseCount; ++i) {
    const CaseBookEntry& e = kCaseBook[i];
    for (const LevelRecord& r : e.levels)
      if (!level_complete(r)) return false;
    if (!finale_complete(e.finale) || !selection_complete(e.selection)) return false;
    // Picture and log text are needed for every button, the first case's included; only the lock
    // text depends on the row.
    if (e.button.image.empty() || e.button.log_after.empty() || e.button.slot < 1) return false;
    // Every case but the first is locked at the start, and its lock logs like its button.
    if (e.button.lock_log_after.empty() != (i == 0)) return false;
  }
  return true;
}
}  // namespace case_book_detail
// Clamping a case number into 1 to kCaseCount, as case_word does, needs at least one valid number
// to land on.
static_assert(kCaseCount >= 1);
// This evaluates the whole table at compile time, so every field of the records must stay usable
// in a constant expression.
static_assert(case_book_detail::rows_complete(), "every row of the case book fills every field");
// Ties the book to the arithmetic in game_shape.h: changing level_index without level_place stops
// the build. Changing both consistently would pass, yet could attach keys already stored on a
// device to different levels.
static_assert(case_book_detail::level_indices_round_trip());

}  // namespace dusk::game
