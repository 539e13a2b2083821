#pragma once

// The pictures of every image of the manifest, drawn from the icon set and the font. Each one
// shows what the game uses it for: furnished rooms for crime scenes, everyday things to find,
// words on buttons and titles, people as people.

#include <string>

#include "assets/generator/canvas.h"
#include "assets/generator/icon_set.h"
#include "assets/generator/text.h"
#include "assets/manifest.h"

namespace dusk::assets {

// What the pictures are drawn with: the font for their words and the icon set for their things.
struct Kit {
  const Font& font;
  const IconSet& icons;
};

// Draws the image of one manifest entry at its manifest size. An image the generator has no
// drawing for gives an empty result and a message in `error`; an icon that will not render
// throws IconError.
bool draw_image(const AssetEntry& entry, const Kit& kit, Canvas* out, std::string* error);

// Areas of the drawing, one file each.
Canvas draw_room(const Kit& kit, int case_number, int level_number, int width, int height);
// The colour of a room's light, which the things lying in it are graded toward.
Rgba room_light(int case_number, int level_number);
Canvas draw_city(int width, int height);
Canvas draw_hidden_object(const AssetEntry& entry, const Kit& kit);
Canvas draw_silhouette(const AssetEntry& entry, const Kit& kit);
Canvas draw_decoy(const AssetEntry& entry, const Kit& kit);
Canvas draw_piece(const AssetEntry& entry, const Kit& kit);

// People: the two candidates of each case and the portrait of its criminal.
// A candidate card, a mugshot against a height chart, or the bare figure on transparency.
enum class PersonPose { kCandidate, kMugshot, kCutout };
Canvas draw_person(const Kit& kit, int case_number, bool right_candidate, PersonPose pose, int width, int height);

// Deterministic pseudo-random numbers for layout variety (never std:: distributions, whose
// output differs between standard libraries).
class Dice {
 public:
  explicit Dice(unsigned seed);
  unsigned next();
  float uniform(float lo, float hi);  // in [lo, hi)
  int pick(int lo, int hi);           // in [lo, hi]

 private:
  unsigned long long state_;
};

}  // namespace dusk::assets
