#pragma once

// Which icon of the set each picture is drawn from: the hidden objects of every level, the
// decoys, the people and the props. Rooms keep their furniture lists in art_rooms.cpp.

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace dusk::assets {

using IconName = std::string_view;

// The ten objects hidden in the level whose images are "<family>-obb-K.png", object K at K - 1;
// empty when the family has none.
std::span<const IconName> object_icons(std::string_view image_family);
// Decoy "otherK.png".
IconName decoy_icon(int k);
inline constexpr int kDecoyIcons = 50;

// Every icon the art names, for the check before anything is drawn; the parts come from the
// files that draw them.
std::vector<IconName> icons_used();
std::vector<IconName> object_and_decoy_icons();
std::vector<IconName> room_icons();
std::vector<IconName> prop_icons();
std::vector<IconName> people_icons();
// The furniture of one scene's room (level 3: the finale's).
std::vector<IconName> room_icons(int case_number, int level);

// The icon of a candidate of case N.
IconName person_icon(int case_number, bool right);
// Whether case N's criminal is the right-hand candidate, as the game's case records have it.
bool criminal_on_right(int case_number);

}  // namespace dusk::assets
