#pragma once

#include <array>
#include <string_view>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"
#include "game/finale/puzzle_geometry.h"
#include "game/level/object_layouts.h"

// The finales differ only in these values and in their evidence task; a finale class is a
// thin binding of one record to the shared finale flow. The records are rows of the case book.
namespace dusk::game {

enum class Side { kLeft, kRight };
constexpr Side other_side(Side s) { return s == Side::kLeft ? Side::kRight : Side::kLeft; }

// Which evidence task a case plays after the candidate pick; what the task shows comes from
// the case record.
enum class TaskKind {
  kMagnifier,  // one scan of the record's evidence image with the magnifying glass
  kPuzzle,     // the record's five-piece picture
  kEnvelope,   // an envelope that opens onto the record's cipher page and digits
  kSentence,   // the record's picture, then its four-piece sentence
};
inline constexpr int kTaskKindCount = static_cast<int>(TaskKind::kSentence) + 1;

struct CaseRecord {
  // The case's number, from its row in the case book (the book leaves it 0); it names the
  // progress word and key ("case1" ...).
  int number = 0;
  std::string_view class_name;
  std::string_view background;
  // Objects are "<family>-obb-K.png", silhouettes "<family>-panel-obb-K.png".
  std::string_view image_family;
  ObjectLayout objects;
  int decoy_count = 0;
  std::string_view evidence_panel;
  std::string_view left_candidate;
  std::string_view right_candidate;
  // The image names do not tell which candidate did it; this does.
  Side criminal = Side::kRight;
  std::string_view criminal_portrait;
  float officer_scale = 1.0f;  // times the design scale, both axes
  std::string_view task_prompt;
  std::string_view choice_title;  // image of choose_prompt
  std::string_view button_sound;  // level and replay buttons
  std::string_view pick_sound;    // evidence-panel and candidate taps
  std::string_view arrest_sound;  // the first of the three sounds of the arrest
  TaskKind task = TaskKind::kMagnifier;
  // What the task shows; each kind reads its own fields and leaves the others empty.
  std::string_view scan_image{};                    // magnifier: the evidence scanned beside the pick
  PicturePieces picture{};                          // puzzle and sentence: the picture's pieces
  SentencePieces sentence{};                        // sentence: the words, once the picture is whole
  std::string_view cipher_page{};                   // envelope: the page it opens onto
  std::array<std::string_view, 3> cipher_digits{};  // envelope: the numbers set on the page
};

// The record of case n, numbered; numbers outside the case book are clamped into it.
const CaseRecord& case_record(int n);

}  // namespace dusk::game
