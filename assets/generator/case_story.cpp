#include "assets/generator/case_story.h"

#include <stdexcept>
#include <string>

#include "game/cases/case_book.h"
#include "game/finale/case_records.h"

namespace dusk::assets {
namespace {

// In each case the other candidate shares the look the witness saw, so the portraits alone
// do not decide; the words on the cards, read against the evidence, do.
constexpr std::array<CaseStory, game::kCaseCount> kStories = {{
    // Case 1: a bearded man ran from the house, and left a print of size 43.
    {"mans-shoe",
     "SHOE PRINT: SIZE 43",
     {"THE WITNESS:", "A MAN WITH", "A BEARD RAN", "FROM THE HOUSE"},
     {{{"A BEARD", "beard", true}, {"SIZE 43", "SIZE 43", false}}},
     {"man-beard-medium", "V. CROSS", "SHOE SIZE 43", {true, true}},
     {"man-beard-light", "R. HALE", "SHOE SIZE 39", {true, false}},
     ScanPicture::kShoePrint},
    // Case 2: the driver had red hair, and the car was red.
    {"automobile",
     "A RED CAR ON THE ROAD",
     {"THE WITNESS:", "THE DRIVER", "HAD RED HAIR", ""},
     {{{"RED HAIR", "red-hair", true}, {"RED CAR", "RED CAR", false}}},
     {"man-red-hair-light", "M. DORN", "DRIVES A RED CAR", {true, true}},
     {"man-red-hair-medium-dark", "J. PIKE", "DRIVES A BLUE VAN", {true, false}},
     ScanPicture::kLicence},
    // Case 3: a white-haired woman took the photo, torn up in room 12.
    {"framed-picture",
     "TORN PHOTO, ROOM 12",
     {"THE WITNESS:", "A WOMAN WITH", "WHITE HAIR", "TOOK IT"},
     {{{"WHITE HAIR", "white-hair", true}, {"ROOM 12", "ROOM 12", false}}},
     {"woman-white-hair-medium-light", "E. MARSH", "GUEST IN ROOM 12", {true, true}},
     {"woman-white-hair-dark", "L. WREN", "GUEST IN ROOM 7", {true, false}}},
    // Case 4: the code gives the initials A, C, F, and the man wore a bow tie.
    {"spiral-notepad",
     "CODE: 1 - 3 - 6",
     {"A = 1, B = 2 ...", "THE CODE GIVES", "HIS INITIALS;", "HE WORE A BOW TIE"},
     {{{"CODE: 1 - 3 - 6", "A. C. F", false}, {"A BOW TIE", "tuxedo", true}}},
     {"man-in-tuxedo-medium", "A. C. FOX", "", {true, true}},
     {"man-in-tuxedo-light", "A. D. KERR", "", {false, true}}},
    // Case 5: a white-haired man was at the ship, which lay at dock 9.
    {"ship",
     "THE SHIP AT DOCK 9",
     {"THE WITNESS:", "A MAN WITH", "WHITE HAIR", "AT THE SHIP"},
     {{{"WHITE HAIR", "white-hair", true}, {"DOCK 9", "DOCK 9", false}}},
     {"man-white-hair-medium-dark", "T. COLE", "WORKS AT DOCK 9", {true, true}},
     {"man-white-hair-light", "K. BLAKE", "WORKS AT DOCK 2", {true, false}}},
}};

// A std::array pads missing rows with empty ones: every case of the book needs its story, and
// a case with a scanned evidence image needs to say what it shows.
constexpr bool stories_complete() {
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const CaseStory& s = kStories[static_cast<std::size_t>(c - 1)];
    if (s.photo.empty() || s.caption.empty() || s.criminal.icon.empty() || s.other.icon.empty()) return false;
    if (game::case_entry(c).finale.scan_image.empty() != (s.scan == ScanPicture::kNone)) return false;
  }
  return true;
}
static_assert(stories_complete(), "one story for every case of the case book");

}  // namespace

const CaseStory& case_story(int case_number) {
  if (!game::is_case(case_number))
    throw std::out_of_range("no case " + std::to_string(case_number) + " in the case book");
  return kStories[static_cast<std::size_t>(case_number - 1)];
}

const Candidate& candidate(int case_number, bool right) {
  const CaseStory& s = case_story(case_number);
  const bool criminal_right = game::case_record(case_number).criminal == game::Side::kRight;
  return criminal_right == right ? s.criminal : s.other;
}

}  // namespace dusk::assets
