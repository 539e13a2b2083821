#pragma once

// Each case's evidence and its two candidates: two clues that together point at the criminal,
// while the other candidate fits only one of them. The evidence panel states both clues, the
// candidates' cards show both (one in the portrait, one in words), and the portrait and the
// licence are drawn from the same people.

#include <array>
#include <string_view>

#include "assets/generator/art_icons.h"

namespace dusk::assets {

struct Clue {
  // Words the evidence panel says it with.
  std::string_view on_panel;
  // How a card shows that a candidate fits it: words on the card, or, for a clue about looks,
  // the part of the portrait's icon name that carries the look ("beard", "red-hair").
  std::string_view on_card;
  bool in_portrait = false;
};

struct Candidate {
  IconName icon;
  std::string_view name;
  std::string_view detail;  // the card's second line, or "" when the name says it all
  std::array<bool, 2> fits;
};

// What a case's scanned evidence (the record's scan image, where it has one) shows.
enum class ScanPicture { kNone, kShoePrint, kLicence };

struct CaseStory {
  IconName photo;                         // the thing found at the scene, pinned on the panel
  std::string_view caption;               // under the photo
  std::array<std::string_view, 4> note;   // a witness's note, line by line ("" ends it)
  std::array<Clue, 2> clues;
  Candidate criminal;
  Candidate other;
  ScanPicture scan = ScanPicture::kNone;
};

// The story of case n, one row per case of the case book. A number outside the book throws
// std::out_of_range: the generator draws only the cases the game has.
const CaseStory& case_story(int case_number);

// The candidate on one side of case n's choice, as the game's case record places the criminal.
const Candidate& candidate(int case_number, bool right);

}  // namespace dusk::assets
