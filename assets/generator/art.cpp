/*
 * Turns a manifest entry into its picture. draw_image first goes by the entry's family: numbered
 * families pass straight to their own drawing functions, and the remaining images are looked up by
 * file name. find_art tries the fixed table and then the pictures named by the case book, and
 * gives an ImageArt, a small recipe that draw_look hands to the matching drawing function. A new
 * one-off image therefore needs a row in the table, and a new style needs a Look and its case in
 * draw_look.
 */
#include "assets/generator/art.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "assets/generator/art_icons.h"
#include "assets/generator/art_parts.h"
#include "assets/generator/case_story.h"
#include "game/cases/case_book.h"

namespace dusk::assets {
namespace {

// The way a picture is drawn, which also decides which other fields of ImageArt count. Several
// images may share a look and differ just in words and colour, as the buttons do.
enum class Look {
  kCity,
  kHelpBackdrop,
  kCorkboard,
  kLineup,
  kButton,
  kRoundButton,
  kBanner,
  kTitle,
  kResultTitle,
  kCaseCard,
  kComingSoon,
  kLevelCard,
  kLock,
  kHome,
  kBack,
  kSoundOn,
  kSoundOff,
  kStrip,
  kBoard,
  kEvidencePanel,
  kFrameBox,
  kCandidateLeft,
  kCandidateRight,
  kMugshot,  // the case's criminal, whichever side the case records put them
  kOfficer,
  kJail,
  kHand,
  kMagnifier,
  kShoePrint,
  kLicence,
  kEnvelope,
  kAlphabetPage,
  kDigit,
  kStarTexture,
  kFlowerTexture,
};

struct ImageArt {
  // A view, not a copy: in the table it points at a literal, but from case_art it points at the
  // name the caller passed in, so such an ImageArt must not outlive that string.
  std::string_view name;
  Look look;
  // Owns its characters, unlike the name, because case_art builds words such as "CASE 3" at run
  // time.
  std::string text;  // words shown, or "" when none
  // Read by the button, banner, title, board and frame box looks; the others ignore it and carry
  // kNone.
  Rgba colour;
  int case_number;  // cards, panels and people; 0 when unused
};

// These must stand above kImageArt, whose rows copy them when the table is initialised.
const Rgba kRed = rgb(190, 50, 40), kGreen = rgb(50, 150, 70), kBlue = rgb(50, 100, 180);
const Rgba kOrange = rgb(220, 130, 30), kPurple = rgb(120, 70, 160), kTeal = rgb(30, 140, 140);
const Rgba kGold = rgb(250, 210, 70), kDark = rgb(40, 40, 60), kNone = rgb(0, 0, 0, 0);
const Rgba kPaper = rgb(250, 240, 210);

// Drawing of each one-off image, by name. Every image of the manifest that is not in a numbered
// family appears here or is one of a case's own pictures (case_art); the generator stops
// otherwise.
const ImageArt kImageArt[] = {
    {"main-screen-bg.png", Look::kCity, "", kNone, 0},
    {"Description_bg.png", Look::kHelpBackdrop, "", kNone, 0},
    {"case-screen-bg.png", Look::kCorkboard, "", kNone, 0},
    {"Suspects-bg.png", Look::kLineup, "", kNone, 0},
    {"game-title.png", Look::kTitle, "DUSK LEDGER", kGold, 0},
    {"officer.png", Look::kOfficer, "", kNone, 0},
    {"play.png", Look::kRoundButton, "PLAY", kGreen, 0},
    {"rate-us.png", Look::kButton, "RATE US", kOrange, 0},
    {"share.png", Look::kButton, "SHARE", kBlue, 0},
    {"More.png", Look::kButton, "MORE", kPurple, 0},
    {"Video.png", Look::kButton, "VIDEO", kRed, 0},
    {"Help.png", Look::kButton, "HELP", kTeal, 0},
    {"MAIN_SCREEN_Sound_on.png", Look::kSoundOn, "", kNone, 0},
    {"MAIN_SCREEN_Sound_off.png", Look::kSoundOff, "", kNone, 0},
    {"home.png", Look::kHome, "", kNone, 0},
    {"back.png", Look::kBack, "", kNone, 0},
    {"coming-soon.png", Look::kComingSoon, "", kNone, 0},
    {"lock.png", Look::kLock, "", kNone, 0},
    {"case-screen-panel.png", Look::kBoard, "", rgb(40, 30, 24), 0},
    {"panel.png", Look::kStrip, "", kNone, 0},
    {"case_solved_panel.png", Look::kBoard, "RESULT", rgb(30, 40, 70), 0},
    // Shown after a won level and after a solved case, so it says what is true of both.
    {"case-solved.png", Look::kResultTitle, "WELL DONE!", rgb(90, 230, 110), 0},
    // Shown when a level's time runs out and after a wrong arrest.
    {"case-faild.png", Look::kResultTitle, "TRY AGAIN", rgb(240, 80, 70), 0},
    {"level.png", Look::kButton, "LEVELS", kBlue, 0},
    {"replay.png", Look::kButton, "REPLAY", kGreen, 0},
    {"suspect-panel.png", Look::kBoard, "", rgb(50, 55, 70), 0},
    {"panel-box-1.png", Look::kFrameBox, "", rgb(200, 170, 90), 0},
    {"panel-box-2.png", Look::kFrameBox, "", rgb(90, 170, 200), 0},
    {"guess-and-choose-the-criminal.png", Look::kBanner, "WHO DID IT? CHOOSE THE CRIMINAL", kPaper, 0},
    // Case 4's choice: the code in the evidence gives the criminal's initials.
    {"set-this-alphabets-number.png", Look::kBanner, "WHOSE INITIALS MATCH THE CODE?", kPaper, 0},
    {"match-the-shoe-print.png", Look::kBanner, "MATCH THE SHOE PRINT", kPaper, 0},
    {"match-the-driving-license.png", Look::kBanner, "MATCH THE DRIVING LICENCE", kPaper, 0},
    {"solve-the-puzzle.png", Look::kBanner, "SOLVE THE\nPUZZLE", kPaper, 0},
    // Stays up after the envelope is opened, so it says what stays true; "TAP TO OPEN" is on
    // the envelope.
    {"tap-and-open-this-envolope.png", Look::kBanner, "THE ENVELOPE HOLDS THE CODE", kPaper, 0},
    {"set-this-sentence-correctly.png", Look::kBanner, "PUT THE WORDS\nIN THE RIGHT ORDER", kPaper, 0},
    {"magnifying-glass.png", Look::kMagnifier, "", kNone, 0},
    {"match-found.png", Look::kBanner, "MATCH FOUND", rgb(120, 220, 120), 0},
    {"no-match-found.png", Look::kBanner, "NO MATCH FOUND", rgb(240, 120, 110), 0},
    {"arrest.png", Look::kButton, "ARREST", kRed, 0},
    {"Hand-Tab-2.png", Look::kHand, "", kNone, 0},
    {"jail.png", Look::kJail, "", kNone, 0},
    {"envolope.png", Look::kEnvelope, "", kNone, 0},
    {"attrection_star.png", Look::kStarTexture, "", kNone, 0},
    {"flower-hd.png", Look::kFlowerTexture, "", kNone, 0},
};
// A picture the case book names for case c: its card and level selection, its evidence, its
// people, its task's pictures. The criminal's portrait is a mugshot of whichever side the record puts them.
std::optional<ImageArt> case_art(std::string_view name, int c) {
  const game::CaseBookEntry& e = game::case_entry(c);
  const game::CaseRecord& r = e.finale;
  // The tests run from top to bottom and the first match decides, so a file named in two roles
  // gets the look of the earlier one.
  if (name == e.button.image) return ImageArt{name, Look::kCaseCard, "", kNone, c};
  // The number is already in the words, and a banner takes no case number, hence the 0.
  if (name == e.selection.title_image) return ImageArt{name, Look::kBanner, "CASE " + std::to_string(c), kGold, 0};
  // The level's number travels as text: index 0 becomes "1", which draw_look turns back into a
  // number from its first character. That holds for up to nine levels.
  for (std::size_t i = 0; i < e.selection.level_images.size(); ++i)
    if (name == e.selection.level_images[i]) return ImageArt{name, Look::kLevelCard, std::to_string(i + 1), kNone, c};
  if (name == r.evidence_panel) return ImageArt{name, Look::kEvidencePanel, "", kNone, c};
  if (name == r.left_candidate) return ImageArt{name, Look::kCandidateLeft, "", kNone, c};
  if (name == r.right_candidate) return ImageArt{name, Look::kCandidateRight, "", kNone, c};
  // The side is not settled here; draw_look asks criminal_on_right for it when it draws.
  if (name == r.criminal_portrait) return ImageArt{name, Look::kMugshot, "", kNone, c};
  // An envelope task's page, and its digits, each file named after the digit it shows.
  if (!r.cipher_page.empty() && name == r.cipher_page) return ImageArt{name, Look::kAlphabetPage, "", kNone, 0};
  // Empty slots are skipped. The digit is the part of the name before the first dot, so "7.png"
  // shows "7"; a name without a dot would be shown whole.
  for (std::string_view d : r.cipher_digits)
    if (!d.empty() && name == d) return ImageArt{name, Look::kDigit, std::string(d.substr(0, d.find('.'))), kNone, 0};
  // The record gives just the file name of the scan; which picture belongs in it comes from the
  // case's story.
  if (!r.scan_image.empty() && name == r.scan_image) {
    switch (case_story(c).scan) {
      case ScanPicture::kShoePrint:
        return ImageArt{name, Look::kShoePrint, "", kNone, 0};
      case ScanPicture::kLicence:
        return ImageArt{name, Look::kLicence, "", kNone, 0};
      // A scan image whose story names no picture falls through to nullopt, and unless a later
      // case claims the name, draw_image reports that it has no drawing.
      case ScanPicture::kNone:
        break;
    }
  }
  return std::nullopt;
}

// The fixed table is searched first, so a row there wins over any use of the same name in the case
// book.
std::optional<ImageArt> find_art(std::string_view name) {
  for (const ImageArt& a : kImageArt) {
    if (name == a.name) return a;
  }
  // Cases count from 1. If two cases name the same file, the lower number decides what is drawn.
  for (int c = 1; c <= game::kCaseCount; ++c)
    if (auto a = case_art(name, c)) return a;
  return std::nullopt;
}

Canvas draw_look(const ImageArt& a, const Kit& kit, int w, int h) {
  // Looks that need just lettering get the font; those that also draw icons get the whole kit.
  const Font& f = kit.font;
  switch (a.look) {
    case Look::kCity:
      return draw_city(w, h);
    case Look::kHelpBackdrop:
      return draw_help_backdrop(w, h);
    case Look::kCorkboard:
      return draw_corkboard(w, h);
    case Look::kLineup:
      return draw_lineup_wall(w, h);
    case Look::kButton:
      return draw_button(f, w, h, a.text, a.colour);
    case Look::kRoundButton:
      return draw_round_button(f, w, h, a.text, a.colour);
    case Look::kBanner:
      return draw_banner(f, w, h, a.text, a.colour, rgb(30, 26, 22));
    case Look::kTitle:
      return draw_title(f, w, h, a.text, a.colour, rgb(60, 30, 10));
    // The same lettering as the game's title; the fixed last colour is what differs.
    case Look::kResultTitle:
      return draw_title(f, w, h, a.text, a.colour, rgb(20, 20, 20));
    case Look::kCaseCard:
      return draw_case_card(kit, w, h, a.case_number);
    case Look::kComingSoon:
      return draw_coming_soon(kit, w, h);
    case Look::kLevelCard:
      // Gives the level number from its digit, '2' - '0' = 2. The text must not be empty, which
      // holds because case_art fills it for this look.
      return draw_level_card(kit, w, h, a.case_number, a.text[0] - '0');
    case Look::kLock:
      return draw_lock(w, h);
    case Look::kHome:
      return draw_home(f, w, h);
    case Look::kBack:
      return draw_back(f, w, h);
    case Look::kSoundOn:
      return draw_sound_button(f, w, h, true);
    case Look::kSoundOff:
      return draw_sound_button(f, w, h, false);
    case Look::kStrip:
      return draw_strip_panel(w, h);
    case Look::kBoard:
      return draw_board(f, w, h, a.text, a.colour);
    case Look::kEvidencePanel:
      return draw_evidence_panel(kit, w, h, a.case_number);
    case Look::kFrameBox:
      return draw_frame_box(w, h, a.colour);
    case Look::kCandidateLeft:
      return draw_person(kit, a.case_number, false, PersonPose::kCandidate, w, h);
    case Look::kCandidateRight:
      return draw_person(kit, a.case_number, true, PersonPose::kCandidate, w, h);
    case Look::kMugshot:
      // Uses the same case and side as the criminal's candidate card, so both pictures ask
      // draw_person for the same person and differ in the pose.
      return draw_person(kit, a.case_number, criminal_on_right(a.case_number), PersonPose::kMugshot, w, h);
    case Look::kOfficer:
      return draw_officer(kit, w, h);
    case Look::kJail:
      return draw_jail(kit, w, h);
    case Look::kHand:
      return draw_hand(kit, w, h);
    case Look::kMagnifier:
      return draw_magnifier(kit, w, h);
    case Look::kShoePrint:
      return draw_shoe_print(f, w, h);
    case Look::kLicence:
      return draw_licence(kit, w, h);
    case Look::kEnvelope:
      return draw_envelope(kit, w, h);
    case Look::kAlphabetPage:
      return draw_alphabet_page(f, w, h);
    case Look::kDigit:
      return draw_digit(f, w, h, a.text);
    case Look::kStarTexture:
      return draw_star_texture(w, h);
    case Look::kFlowerTexture:
      return draw_flower_texture(w, h);
  }
  // Reached just when the look matches no case above. The switch has no default, so a compiler
  // that checks enum switches can point out a Look that was added without a case.
  return Canvas(w, h);
}

}  // namespace

std::vector<IconName> icons_used() {
  std::vector<IconName> out;
  for (auto part : {object_and_decoy_icons(), room_icons(), prop_icons()})
    out.insert(out.end(), part.begin(), part.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first. "key", for one, is
  // hidden in levels of cases 1, 4 and 5 and is listed once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool draw_image(const AssetEntry& e, const Kit& kit, Canvas* out, std::string* error) {
  // Families drawn from the entry's own fields return from inside the switch; the others break out
  // to the lookup by name.
  switch (e.family) {
    case AssetFamily::kLevelBackground:
      *out = draw_room(kit, e.case_number, e.level_number, e.width, e.height);
      return true;
    case AssetFamily::kObject:
      *out = draw_hidden_object(e, kit);
      return true;
    case AssetFamily::kSilhouette:
      *out = draw_silhouette(e, kit);
      return true;
    case AssetFamily::kDecoy:
      *out = draw_decoy(e, kit);
      return true;
    // The three kinds of piece share one function, which receives the whole entry and with it the
    // family.
    case AssetFamily::kPuzzlePiece:
    case AssetFamily::kEvidencePiece:
    case AssetFamily::kSentencePiece:
      *out = draw_piece(e, kit);
      return true;
    // These have no drawing function of their own, so their file name must be known to find_art.
    case AssetFamily::kSingle:
    case AssetFamily::kParticleTexture:
      break;
  }
  // The result may hold a view of e.name; that is fine here, as it is used up before this call
  // returns.
  const std::optional<ImageArt> art = find_art(e.name);
  // On failure the canvas behind out is left as it was, so the caller has to look at the return
  // value first. The message is optional, and error may be null.
  if (!art) {
    if (error) *error = "no drawing for " + e.name;
    return false;
  }
  *out = draw_look(*art, kit, e.width, e.height);
  return true;
}

}  // namespace dusk::assets
