#include "game/finale/case_records.h"

#include <iterator>

namespace dusk::game {

namespace {

// Cases 1 and 5 share one crime-scene layout, cases 2 and 3 another.
constexpr std::array<Vec2, 10> kLayoutCase1 = {{{631.812561f, 282.1026f},
                                                {262.322998f, 475.764404f},
                                                {193.58075f, 128.324249f},
                                                {494.976562f, 470.738434f},
                                                {371.272949f, 333.010773f},
                                                {863.493347f, 136.349594f},
                                                {697.798584f, 129.378082f},
                                                {180.44838f, 624.516785f},
                                                {512.972778f, 196.255859f},
                                                {848.415466f, 394.862579f}}};
constexpr std::array<Vec2, 10> kLayoutCase2 = {{{940.34198f, 230.221664f},
                                                {988.331848f, 164.31665f},
                                                {447.148834f, 487.761871f},
                                                {414.236847f, 256.16214f},
                                                {32.74984f, 258.107666f},
                                                {844.524353f, 349.953125f},
                                                {494.003815f, 428.828369f},
                                                {669.750488f, 588.605469f},
                                                {242.381256f, 318.013947f},
                                                {368.192535f, 317.041168f}}};
constexpr std::array<Vec2, 10> kLayoutCase4 = {{{788.590271f, 282.1026f},
                                                {594.847351f, 427.855591f},
                                                {335.280548f, 429.801147f},
                                                {534.860046f, 555.612427f},
                                                {997.248901f, 124.352119f},
                                                {284.372375f, 369.975922f},
                                                {608.790344f, 348.007599f},
                                                {495.949341f, 488.73465f},
                                                {781.618774f, 113.408485f},
                                                {54.79924f, 119.407219f}}};

constexpr CaseRecord kRecords[] = {
    {
        .number = 1,
        .class_name = "case1_level3",
        .background = "case-1-level-3-bg.png",
        .image_family = "case-1-level-3",
        .objects = kLayoutCase1,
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
        .objects = kLayoutCase2,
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
        .objects = kLayoutCase2,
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
        .objects = kLayoutCase4,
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
        .objects = kLayoutCase1,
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
static_assert(std::size(kRecords) == kCaseCount);

constexpr bool records_in_order() {
  for (int i = 0; i < kCaseCount; ++i)
    if (kRecords[i].number != i + 1) return false;
  return true;
}
static_assert(records_in_order(), "case_record(n) indexes the table by case number");

constexpr bool decoy_counts_fit() {
  for (const CaseRecord& r : kRecords)
    if (r.decoy_count < 1 || r.decoy_count > 30) return false;
  return true;
}
static_assert(decoy_counts_fit(), "the decoy position list has thirty points");

// A std::array pads a short list with zeros; no object of any case lies at the origin.
constexpr bool records_complete() {
  for (const CaseRecord& r : kRecords) {
    if (r.class_name.empty() || r.background.empty() || r.evidence_panel.empty() || r.task_prompt.empty()) return false;
    for (const Vec2& p : r.objects)
      if (p.x == 0.0f && p.y == 0.0f) return false;
  }
  return true;
}
static_assert(records_complete());

}  // namespace

const CaseRecord& case_record(int n) {
  const int i = n < 1 ? 0 : (n > kCaseCount ? kCaseCount - 1 : n - 1);
  return kRecords[i];
}

}  // namespace dusk::game
