#pragma once

#include <string_view>

#include "game/level/search_files.h"

// Files of the evidence phase and the verdict that are the same in every case;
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

// The evidence tasks list their own files (evidence_task.h).
inline constexpr std::string_view kFinaleFixedFiles[] = {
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
};

constexpr bool every_file_named() {
  for (std::string_view f : kFinaleFixedFiles)
    if (f.empty()) return false;
  return true;
}
static_assert(every_file_named(), "a std::array pads a short list with empty names");

}  // namespace dusk::game
