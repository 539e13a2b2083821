#pragma once

#include <array>
#include <string_view>

#include "game/level/search_files.h"

// Files of the evidence phase, the tasks and the verdict that are the same in every case;
// the asset list is built from these, so it cannot drift from the code. The result nodes
// they share with the search levels are named in search_files.h.
namespace dusk::game {

inline constexpr std::string_view kSuspectPanelImage = "suspect-panel.png";
inline constexpr std::string_view kLeftBoxImage = "panel-box-1.png";
inline constexpr std::string_view kRightBoxImage = "panel-box-2.png";
inline constexpr std::string_view kNoMatchImage = "no-match-found.png";
inline constexpr std::string_view kMatchImage = "match-found.png";
inline constexpr std::string_view kArrestImage = "arrest.png";
inline constexpr std::string_view kHandImage = "Hand-Tab-2.png";
inline constexpr std::string_view kJailImage = "jail.png";
inline constexpr std::string_view kOfficerImage = "officer.png";
inline constexpr std::string_view kSirenSound = "polic witsal.mp3";
inline constexpr std::string_view kLockUpSound = "lockupsound.mp3";

// The magnifier task of cases 1 and 2.
inline constexpr std::string_view kMagnifierImage = "magnifying-glass.png";

// The envelope task of case 4: the envelope, the page it opens onto and the three numbers
// set on the page.
inline constexpr std::string_view kEnvelopeImage = "envolope.png";
inline constexpr std::string_view kAlphabetPageImage = "alphabets-page.png";
inline constexpr std::array<std::string_view, 3> kCipherDigitImages = {"1.png", "3.png", "6.png"};

inline constexpr std::array<std::string_view, 23> kFinaleFixedFiles = {
    kBackdropImage,
    kSuspectPanelImage,
    kLeftBoxImage,
    kRightBoxImage,
    kNoMatchImage,
    kMatchImage,
    kArrestImage,
    kHandImage,
    kJailImage,
    kOfficerImage,
    kVerdictPanelImage,
    kSolvedTitleImage,
    kFailedTitleImage,
    kLevelButtonImage,
    kReplayButtonImage,
    kSirenSound,
    kLockUpSound,
    kMagnifierImage,
    kEnvelopeImage,
    kAlphabetPageImage,
    kCipherDigitImages[0],
    kCipherDigitImages[1],
    kCipherDigitImages[2],
};

constexpr bool every_file_named() {
  for (std::string_view f : kFinaleFixedFiles)
    if (f.empty()) return false;
  return true;
}
static_assert(every_file_named(), "a std::array pads a short list with empty names");

}  // namespace dusk::game
