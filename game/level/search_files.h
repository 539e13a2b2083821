#pragma once

#include <array>
#include <string>
#include <string_view>

// Files every search scene loads whatever its record: the scene builds from these names and
// the asset list is made from them, so the two cannot drift apart.
namespace dusk::game {

inline constexpr std::string_view kPanelImage = "panel.png";
inline constexpr std::string_view kHintAreaImage = "back.png";  // invisible: only its box counts
inline constexpr std::string_view kFindSound = "findclue.mp3";
inline constexpr std::string_view kFindEffect = "attrection_star.plist";
inline constexpr std::string_view kHintSound = "when tap any.mp3";
inline constexpr std::string_view kHintEffect = "flower-hd.plist";
// The result nodes; a finale shows them too.
inline constexpr std::string_view kBackdropImage = "Suspects-bg.png";
inline constexpr std::string_view kVerdictPanelImage = "case_solved_panel.png";
inline constexpr std::string_view kSolvedTitleImage = "case-solved.png";
inline constexpr std::string_view kFailedTitleImage = "case-faild.png";
inline constexpr std::string_view kLevelButtonImage = "level.png";
inline constexpr std::string_view kReplayButtonImage = "replay.png";

inline constexpr std::array<std::string_view, 12> kSearchFixedFiles = {
    kPanelImage,    kHintAreaImage,     kFindSound,        kFindEffect,       kHintSound,        kHintEffect,
    kBackdropImage, kVerdictPanelImage, kSolvedTitleImage, kFailedTitleImage, kLevelButtonImage, kReplayButtonImage,
};

// Decoy pictures "other1.png" ... "other50.png".
inline constexpr int kDecoyImageCount = 50;
inline std::string decoy_image(int n) { return "other" + std::to_string(n) + ".png"; }

}  // namespace dusk::game
