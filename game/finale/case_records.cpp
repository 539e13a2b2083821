/*
 * Holds the values that set the five finales apart and hands them out by case number. The table is
 * built at compile time, and static_asserts check its size, order, decoy counts and required
 * fields, so a row that breaks one of these rules stops the build. That leaves case_record with
 * just a clamp and an index.
 */
#include "game/finale/case_records.h"

#include <iterator>

#include "game/level/object_layouts.h"

namespace dusk::game {

namespace {

// Rows stand in case order, as the lookup needs. Case 3 is the one whose criminal stands on the
// left, so its portrait is the suspect image and picking left_candidate there leads to the arrest.
// Cases 3 to 5 leave scan_image empty, and the asset list skips empty names.
constexpr CaseRecord kRecords[] = {
    {
        .number = 1,
        .class_name = "case1_level3",
        .background = "case-1-level-3-bg.png",
        .image_family = "case-1-level-3",
        .objects = kFinaleLayout1,
        .decoy_count = 25,
        .evidence_panel = "case-1-evidence-panel.png",
        .left_candidate = "case-1-suspect-2.png",
        .right_candidate = "case-1-criminal-2.png",
        .criminal = Side::kRight,
        .criminal_portrait = "case-1-criminal.png",
        .officer_scale = 0.9f,
        .scan_image = "case-1-scan-evidence.png",
        .task_prompt = "match-the-shoe-print.png",
        .choice_title = "guess-and-choose-the-criminal.png",
        .button_sound = "buttontap.mp3",
        .pick_sound = "when tap any.mp3",
        .arrest_sound = "when tap any.mp3",
        .task = TaskKind::kMagnifier,
    },
    {
        .number = 2,
        .class_name = "case2_level3",
        .background = "case-2-level-3-bg.png",
        .image_family = "case-2-level-3",
        .objects = kFinaleLayout2,
        .decoy_count = 25,
        .evidence_panel = "case-2-evidence-panel.png",
        .left_candidate = "case-2-suspect-2.png",
        .right_candidate = "case-2-criminal-2.png",
        .criminal = Side::kRight,
        .criminal_portrait = "case-2-criminal.png",
        .officer_scale = 1.0f,
        .scan_image = "case-2-scan-evidence.png",
        .task_prompt = "match-the-driving-license.png",
        .choice_title = "guess-and-choose-the-criminal.png",
        .button_sound = "when tap any.mp3",
        .pick_sound = "when tap any.mp3",
        .arrest_sound = "when tap any.mp3",
        .task = TaskKind::kMagnifier,
    },
    {
        .number = 3,
        .class_name = "case3_level3",
        .background = "case-3-level-3-bg.png",
        .image_family = "case-3-level-3",
        .objects = kFinaleLayout2,
        .decoy_count = 25,
        .evidence_panel = "case-3-evidence-panel.png",
        .left_candidate = "case-3-suspect-2.png",
        .right_candidate = "case-3-criminal-2.png",
        .criminal = Side::kLeft,
        .criminal_portrait = "case-3-suspect.png",
        .officer_scale = 1.0f,
        .scan_image = {},
        .task_prompt = "solve-the-puzzle.png",
        .choice_title = "guess-and-choose-the-criminal.png",
        .button_sound = "when tap any.mp3",
        .pick_sound = "buttontap.mp3",
        .arrest_sound = "touch.mp3",
        .task = TaskKind::kPuzzle,
    },
    {
        .number = 4,
        .class_name = "case4_level3",
        .background = "case-4-level-3-bg.png",
        .image_family = "case-4-level-3",
        .objects = kLayoutA,
        .decoy_count = 30,
        .evidence_panel = "case-4-evidence-panel.png",
        .left_candidate = "case-4-suspect-2.png",
        .right_candidate = "case-4-criminal-2.png",
        .criminal = Side::kRight,
        .criminal_portrait = "case-4-criminal.png",
        .officer_scale = 1.0f,
        .scan_image = {},
        .task_prompt = "tap-and-open-this-envolope.png",
        .choice_title = "set-this-alphabets-number.png",
        .button_sound = "when tap any.mp3",
        .pick_sound = "buttontap.mp3",
        .arrest_sound = "touch.mp3",
        .task = TaskKind::kEnvelope,
    },
    {
        .number = 5,
        .class_name = "case5_level3",
        .background = "case-5-level-3-bg.png",
        .image_family = "case-5-level-3",
        .objects = kFinaleLayout1,
        .decoy_count = 30,
        .evidence_panel = "case-5-evidence-panel.png",
        .left_candidate = "case-5-suspect-2.png",
        .right_candidate = "case-5-criminal-2.png",
        .criminal = Side::kRight,
        .criminal_portrait = "case-5-criminal.png",
        .officer_scale = 1.0f,
        .scan_image = {},
        .task_prompt = "set-this-sentence-correctly.png",
        .choice_title = "guess-and-choose-the-criminal.png",
        .button_sound = "when tap any.mp3",
        .pick_sound = "buttontap.mp3",
        .arrest_sound = "touch.mp3",
        .task = TaskKind::kSentence,
    },
};
// The loop below and the clamp in case_record both count to kCaseCount, so a missing row would put
// an index past the end and an extra one could never be looked up.
static_assert(std::size(kRecords) == kCaseCount);

constexpr bool records_in_order() {
  // Row i must carry number i + 1: index 2 holds case 3. Without this test two swapped rows would
  // still compile and give each finale the other's pictures and criminal.
  for (int i = 0; i < kCaseCount; ++i)
    if (kRecords[i].number != i + 1) return false;
  return true;
}
static_assert(records_in_order(), "case_record(n) indexes the table by case number");

constexpr bool decoy_counts_fit() {
  // Both limits are themselves allowed: cases 4 and 5 use the full 30, while 31 would ask for a
  // point the list does not have.
  for (const CaseRecord& r : kRecords)
    if (r.decoy_count < 1 || r.decoy_count > 30) return false;
  return true;
}
static_assert(decoy_counts_fit(), "the decoy position list has thirty points");

// A std::array pads a short list with zeros; no object of any case lies at the origin.
constexpr bool records_complete() {
  for (const CaseRecord& r : kRecords) {
    // Just these four names are required here; scan_image could not be, since three cases have
    // none.
    if (r.class_name.empty() || r.background.empty() || r.evidence_panel.empty() || r.task_prompt.empty()) return false;
    // A single zero coordinate passes, both together do not: (0, 300) is accepted, (0, 0) counts
    // as a slot the layout left unfilled.
    for (const Vec2& p : r.objects)
      if (p.x == 0.0f && p.y == 0.0f) return false;
  }
  return true;
}
static_assert(records_complete());

}  // namespace

const CaseRecord& case_record(int n) {
  // The index stays within 0 to 4: n = 0 gives case 1, n = 3 gives index 2 and n = 9 gives case 5.
  // A wrong number thus yields a real record, not an error; a caller that must refuse it tests
  // first, as finale_scene does with is_case.
  const int i = n < 1 ? 0 : (n > kCaseCount ? kCaseCount - 1 : n - 1);
  return kRecords[i];
}

}  // namespace dusk::game
