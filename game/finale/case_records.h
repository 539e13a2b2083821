#pragma once

#include <array>
#include <string_view>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"
#include "game/level/object_layouts.h"

// The finales differ only in these values and in their evidence task; a finale class is a
// thin binding of one record to the shared finale flow. The records are rows of the case book.
namespace dusk::game {

enum class Side { kLeft, kRight };
constexpr Side other_side(Side s) { return s == Side::kLeft ? Side::kRight : Side::kLeft; }

// Which evidence task a case plays after the candidate pick.
enum class TaskKind {
  kMagnifier,  // shoe print (case 1) and driving licence (case 2)
  kPuzzle,     // five-piece picture (case 3)
  kEnvelope,   // envelope onto the alphabet page (case 4)
  kSentence,   // picture puzzle, then the four-piece sentence (case 5)
};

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
  float officer_scale = 1.0f;   // times the design scale, both axes
  std::string_view scan_image;  // empty when the case has no scanned evidence
  std::string_view task_prompt;
  std::string_view choice_title;  // image of choose_prompt
  std::string_view button_sound;  // level and replay buttons
  std::string_view pick_sound;    // evidence-panel and candidate taps
  std::string_view arrest_sound;  // the first of the three sounds of the arrest
  TaskKind task = TaskKind::kMagnifier;
};

// The record of case n, numbered; numbers outside the case book are clamped into it.
const CaseRecord& case_record(int n);

}  // namespace dusk::game
