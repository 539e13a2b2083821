#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"
#include "game/cases/case_book.h"

namespace dusk::assets {
namespace {

struct ObjectIcons {
  std::string_view family;
  std::array<IconName, 10> icons;  // object K at K - 1
};

// Ten everyday things per room, the kind a detective turns over in such a place. Within a
// level the ten differ in shape and in colour so the panel's outlines tell them apart, and each
// outline names its thing: no coin, card, book or box whose silhouette is a plain disc or
// rectangle that only the slot's size could tell from another.
constexpr ObjectIcons kObjectIcons[] = {
    // Case 1: a living room, a kitchen, then the study where it happened.
    {"case-1-level-1",
     {"key", "telephone-receiver", "alarm-clock", "ring", "glasses", "handbag", "video-camera", "candle", "paperclip",
      "rolled-up-newspaper"}},
    {"case-1-level-2",
     {"kitchen-knife", "spoon", "teapot", "cooking", "eggplant", "pear", "honey-pot", "cheese-wedge", "hot-pepper",
      "glass-of-milk"}},
    {"case-1-level-3",
     {"dagger", "old-key", "pill", "fountain-pen", "mantelpiece-clock", "test-tube", "lipstick", "drop-of-blood",
      "cigarette", "gem-stone"}},
    // Case 2: a bedroom (its things turn up again in case 3's hotel room), a garage, a motel
    // bathroom.
    {"case-2-level-1",
     {"nail-polish", "high-heeled-shoe", "hair-pick", "sunglasses", "alarm-clock", "lotion-bottle", "ribbon", "socks",
      "handbag", "ring"}},
    {"case-2-level-2",
     {"hammer", "wrench", "screwdriver", "flashlight", "high-voltage", "paintbrush", "fire-extinguisher", "magnet",
      "axe", "electric-plug"}},
    {"case-2-level-3",
     {"toothbrush", "lipstick", "razor", "sponge", "pill", "syringe", "sunglasses", "plunger", "adhesive-bandage",
      "thermometer"}},
    // Case 3: a library, then an artist's studio.
    {"case-3-level-2",
     {"glasses", "scroll", "pencil", "straight-ruler", "round-pushpin", "hourglass-done", "black-nib", "bookmark",
      "feather", "magnifying-glass-tilted-right"}},
    {"case-3-level-3",
     {"artist-palette", "paintbrush", "crayon", "scissors", "thread", "yarn", "sewing-needle", "camera-with-flash",
      "safety-pin", "pushpin"}},
    // Case 4: an office, a dining room, the bank's vault.
    {"case-4-level-1",
     {"key", "headphone", "money-with-wings", "round-pushpin", "telephone-receiver", "scissors", "seat", "pen",
      "linked-paperclips", "label"}},
    {"case-4-level-2",
     {"wine-glass", "bottle-with-popping-cork", "teacup-without-handle", "birthday-cake", "bellhop-bell", "cupcake",
      "chopsticks", "cocktail-glass", "croissant", "pretzel"}},
    {"case-4-level-3",
     {"money-bag", "money-with-wings", "crown", "gem-stone", "ring", "locked", "trophy", "old-key", "balance-scale",
      "1st-place-medal"}},
    // Case 5: a boathouse, a warehouse on the quay, the ship's cabin.
    {"case-5-level-1",
     {"anchor", "fishing-pole", "shrimp", "ring-buoy", "knot", "telescope", "hook", "diving-mask", "spouting-whale",
      "crab"}},
    {"case-5-level-2",
     {"magnet", "chains", "broom", "mouse-trap", "pick", "wood", "axe", "nut-and-bolt", "fire-extinguisher", "label"}},
    {"case-5-level-3",
     {"key", "money-bag", "pen", "telephone-receiver", "hourglass-not-done", "locked-with-key", "incoming-envelope",
      "cigarette", "scroll", "magnifying-glass-tilted-left"}},
};

// Every image family the case book names (a level's or a finale's) has its ten icons here.
constexpr bool has_object_icons(std::string_view family) {
  for (const ObjectIcons& o : kObjectIcons)
    if (o.family == family) {
      for (IconName icon : o.icons)
        if (icon.empty()) return false;
      return true;
    }
  return false;
}
constexpr bool every_family_has_icons() {
  for (const game::CaseBookEntry& e : game::kCaseBook) {
    for (const game::LevelRecord& r : e.levels)
      if (!has_object_icons(r.image_family)) return false;
    if (!has_object_icons(e.finale.image_family)) return false;
  }
  return true;
}
static_assert(every_family_has_icons(), "every search of the case book has its ten object icons");

// Clutter that is never one of the hidden objects, so a decoy is never mistaken for the thing
// the panel asks for.
constexpr IconName kDecoys[] = {
    "potted-plant", "cactus",       "tulip",      "rose",         "sunflower",
    "butterfly",    "cat",          "dog",        "mushroom",     "lemon",
    "cherries",     "grapes",       "carrot",     "balloon",      "kite",
    "soccer-ball",  "basketball",   "baseball",   "tennis",       "game-die",
    "pool-8-ball",  "duck",         "snail",      "lady-beetle",  "four-leaf-clover",
    "maple-leaf",   "spiral-shell", "rock",       "bone",         "light-bulb",
    "bell",         "trumpet",      "guitar",     "violin",       "drum",
    "musical-note", "umbrella",     "t-shirt",    "necktie",      "gloves",
    "billed-cap",   "top-hat",      "yo-yo",      "puzzle-piece", "tomato",
    "pineapple",    "watermelon",   "strawberry", "lollipop",     "popcorn",
};
static_assert(std::size(kDecoys) == kDecoyIcons);

// The silhouettes' one colour: dark enough to read as a shadow on the light panel.
const Rgba kSilhouetteInk = rgb(40, 38, 46);

IconName object_icon(const AssetEntry& e) {
  const std::size_t cut = e.name.find(e.family == AssetFamily::kSilhouette ? "-panel-obb-" : "-obb-");
  const std::string_view family = std::string_view(e.name).substr(0, cut);
  const std::span<const IconName> icons = object_icons(family);
  if (icons.size() != 10 || e.number < 1 || e.number > 10) throw IconError("no icon chosen for " + e.name);
  return icons[static_cast<std::size_t>(e.number - 1)];
}

// A hidden object as it lies in its room: the icon on a soft contact shadow under its lowest
// point, its colours graded a little toward the room's light so it belongs to the picture.
// The icon fills the picture exactly as the silhouette's does; the shadow stays below half
// opacity, so it is no part of the outline.
Canvas object_in_room(const AssetEntry& e, const Kit& kit) {
  Canvas icon = render_icon(kit.icons, object_icon(e), e.width, e.height);
  const auto row_is_empty = [&](int y) {
    for (int x = 0; x < e.width; ++x) {
      if (icon.at(x, y).a > 0) return false;
    }
    return true;
  };
  int lowest = e.height - 1;
  while (lowest > 0 && row_is_empty(lowest)) --lowest;
  Canvas c(e.width, e.height);
  const float cx = e.width / 2.0f, cy = static_cast<float>(lowest), ry = std::max(2.0f, e.height / 12.0f);
  for (int i = 0; i < 4; ++i) {
    const float rx = e.width * (0.46f - 0.08f * i), r = ry * (1.0f - 0.2f * i);
    c.fill_ellipse({cx - rx, cy - r, cx + rx, cy + r}, rgb(0, 0, 0, 22));
  }
  // A thing already near the room's colour is graded less: more would hide it in the wall.
  const Rgba light = room_light(e.case_number, e.level_number);
  float sum[3] = {0, 0, 0}, weight = 0;
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) {
      const Rgba p = icon.at(x, y);
      sum[0] += p.r * p.a, sum[1] += p.g * p.a, sum[2] += p.b * p.a, weight += p.a;
    }
  }
  const float apart =
      weight > 0 ? std::hypot(sum[0] / weight - light.r, sum[1] / weight - light.g, sum[2] / weight - light.b) : 0;
  icon.tone_towards(light, apart > 90 ? 0.12f : 0.06f);
  c.draw(icon, 0, 0);
  // Where the shadow lifts an edge pixel of the icon past half opacity, it would add to the
  // outline; small thin things (a cigarette, a needle) would then not match their silhouette.
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) {
      Rgba p = c.at(x, y);
      if (icon.at(x, y).a < 128 && p.a >= 128) {
        p.a = 127;
        c.put(x, y, p);
      }
    }
  }
  return c;
}

}  // namespace

std::span<const IconName> object_icons(std::string_view family) {
  for (const ObjectIcons& o : kObjectIcons) {
    if (o.family == family) return o.icons;
  }
  return {};
}

IconName decoy_icon(int k) { return kDecoys[static_cast<std::size_t>(std::clamp(k, 1, kDecoyIcons) - 1)]; }

std::vector<IconName> object_and_decoy_icons() {
  std::vector<IconName> out;
  for (const ObjectIcons& o : kObjectIcons) out.insert(out.end(), o.icons.begin(), o.icons.end());
  out.insert(out.end(), std::begin(kDecoys), std::end(kDecoys));
  return out;
}

Canvas draw_hidden_object(const AssetEntry& e, const Kit& kit) { return object_in_room(e, kit); }

// The very outline of the object, drawn from the same icon at the panel's size and filled flat.
Canvas draw_silhouette(const AssetEntry& e, const Kit& kit) {
  Canvas c = render_icon(kit.icons, object_icon(e), e.width, e.height);
  c.tint_to(kSilhouetteInk);
  return c;
}

Canvas draw_decoy(const AssetEntry& e, const Kit& kit) {
  return render_icon(kit.icons, decoy_icon(e.number), e.width, e.height);
}

}  // namespace dusk::assets
