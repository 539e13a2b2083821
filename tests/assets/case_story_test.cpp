// Each verdict is earned: the evidence panel states two clues, the criminal the game's case
// record names fits both, the other candidate exactly one, and both candidates' cards show
// each clue (in the portrait for a look, in words otherwise).

#include <gtest/gtest.h>

#include <string>

#include "assets/generator/art_icons.h"
#include "assets/generator/case_story.h"
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "tests/assets/drawn_words.h"

namespace dusk::assets {
namespace {

std::string card_of(int case_number, bool right) {
  const game::CaseRecord& r = game::case_record(case_number);
  return std::string(right ? r.right_candidate : r.left_candidate);
}

TEST(CaseStory, TwoCluesTogetherPointAtTheCriminalTheOtherFitsOnlyOne) {
  for (int c = 1; c <= game::kCaseCount; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const CaseStory& s = case_story(c);
    const bool criminal_right = game::case_record(c).criminal == game::Side::kRight;
    // The record's criminal is the one the story makes guilty, on the record's side.
    EXPECT_EQ(&candidate(c, criminal_right), &s.criminal);
    EXPECT_EQ(&candidate(c, !criminal_right), &s.other);
    EXPECT_TRUE(s.criminal.fits[0] && s.criminal.fits[1]);
    EXPECT_NE(s.other.fits[0], s.other.fits[1]) << s.other.name << " must fit exactly one clue";

    const std::vector<DrawnLine> panel = words_of(std::string(game::case_record(c).evidence_panel));
    for (std::size_t k = 0; k < 2; ++k) {
      const Clue& clue = s.clues[k];
      EXPECT_TRUE(says(panel, clue.on_panel)) << "the evidence panel does not say \"" << clue.on_panel << "\"";
      for (bool right : {false, true}) {
        const Candidate& who = candidate(c, right);
        const bool shows = clue.in_portrait ? std::string_view(who.icon).find(clue.on_card) != std::string_view::npos
                                            : says(words_of(card_of(c, right)), clue.on_card);
        EXPECT_EQ(shows, who.fits[k]) << card_of(c, right) << " (" << who.name << ") and \"" << clue.on_card << "\"";
      }
    }
  }
}

// Each case's portrait and candidate cards show their people by name.
TEST(CaseStory, CardsAndPortraitNameTheirPeople) {
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const game::CaseRecord& r = game::case_record(c);
    for (bool right : {false, true}) EXPECT_TRUE(says(words_of(card_of(c, right)), candidate(c, right).name)) << c;
    EXPECT_TRUE(says(words_of(std::string(r.criminal_portrait)), case_story(c).criminal.name)) << c;
    EXPECT_EQ(person_icon(c, r.criminal == game::Side::kRight), case_story(c).criminal.icon) << c;
  }
}

}  // namespace
}  // namespace dusk::assets
