#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"
#include "assets/generator/room_layout.h"
#include "game/cases/case_book.h"

namespace dusk::assets {

Dice::Dice(unsigned seed) : state_(0) {
  // Scramble the seed first, so nearby seeds do not give overlapping sequences.
  unsigned long long z = seed + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDULL;
  z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  state_ = z ^ (z >> 33);
}

// Adds a fixed odd step to the state and returns the upper half of a scrambled copy. The state
// itself only ever moves by that step, so it passes through all 64-bit values before repeating.
unsigned Dice::next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ULL;
  unsigned long long z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<unsigned>((z ^ (z >> 31)) >> 32);
}

// Uses one draw. The largest draws round up to 4294967296 as floats, so hi itself can come out, as
// well as lo.
float Dice::uniform(float lo, float hi) { return lo + (hi - lo) * (next() / 4294967296.0f); }

// Both ends are included: pick(2, 5) takes the draw modulo 4 and gives 2 to 5. hi must not be
// below lo, since hi = lo - 1 would divide by zero.
int Dice::pick(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1)); }

namespace {

struct RoomPalette {
  Rgba wall_top, wall_bottom, stripe, floor, floor_line, trim, wood;
};

// Each level gets its own hue; finales are darker, as befits the scene of the crime.
RoomPalette palette_for(int case_number, int level) {
  // Golden-angle steps keep the fifteen rooms' hues far apart.
  const float hue = std::fmod(((case_number - 1) * 3 + (level - 1)) * 137.5f + 200.0f, 360.0f);
  const float dim = level == 3 ? 0.72f : 1.0f;
  RoomPalette p;
  p.wall_top = hsv(hue, 0.35f, 0.62f * dim);
  p.wall_bottom = hsv(hue, 0.30f, 0.78f * dim);
  p.stripe = hsv(hue, 0.40f, 0.70f * dim);
  // The floor's hue lies 210 degrees round from the wall's, near its opposite, which sets the two
  // apart. The sum can pass 360: the wall of case 1 level 2 is at 337.5, so its floor asks for
  // 547.5.
  p.floor = hsv(hue + 180 + 30, 0.45f, 0.45f * dim);
  p.floor_line = shade(p.floor, 0.7f);
  p.trim = hsv(hue + 20, 0.25f, 0.92f * dim);
  // The hue stays in the browns, from 25 to 44: case 2 level 3 gives 47 % 20 = 7 and so 32.
  p.wood = hsv(25 + (case_number * 13 + level * 7) % 20, 0.55f, 0.50f * dim);
  return p;
}

// Paints from back to front: frame, sky, moon, stars, then the bars across them. Takes 17 draws
// from the dice whatever the size, one for the moon and two for each star.
void draw_window(Canvas& c, const Box& w, Dice& dice) {
  c.fill_rect(w.inset(-8), rgb(235, 230, 215));
  c.vertical_gradient(w, rgb(18, 24, 60), rgb(90, 60, 110));
  const float moon = w.width() * 0.14f;
  const float mx = dice.uniform(w.x0 + moon * 2, w.x1 - moon * 2);
  c.fill_ellipse({mx - moon, w.y0 + moon, mx + moon, w.y0 + 3 * moon}, rgb(245, 240, 200));
  for (int i = 0; i < 8; ++i) {
    const float sx = dice.uniform(w.x0, w.x1), sy = dice.uniform(w.y0, w.cy());
    c.fill_ellipse({sx - 1.2f, sy - 1.2f, sx + 1.2f, sy + 1.2f}, rgb(255, 255, 230));
  }
  c.fill_rect({w.cx() - 4, w.y0, w.cx() + 4, w.y1}, rgb(235, 230, 215));
  c.fill_rect({w.x0, w.cy() - 4, w.x1, w.cy() + 4}, rgb(235, 230, 215));
  c.fill_rect({w.x0 - 14, w.y1 + 6, w.x1 + 14, w.y1 + 16}, rgb(220, 214, 198));
}

// A piece of furniture or clutter from the icon set, in the 1024 x 768 frame (y down). Floor
// things stand with their bottom `base` pixels below the skirting line; things with a
// negative base stand on a table or cabinet the room has (none: left out); wall things are
// centred `base` pixels from the top. `cx` is where the room would like it: it moves along its
// line to keep clear of the hidden objects and what they lie on.
struct Item {
  IconName icon;
  float cx;
  float base;
  float size;
  bool on_wall = false;
  bool flip = false;
};

// What the things a room's objects lie on are made of, by how high they lie: low (a crate, a
// stool, a pile of books, a box), at table height, at cabinet height, and on the wall.
enum class Low { kCrate, kStool, kBooks, kBox };
enum class Table { kTable, kDesk, kBench };
enum class Tall { kDrawers, kCupboard, kLocker };
enum class Shelf { kPlank, kGlass, kMetal };

struct Furniture {
  Low low;
  Table table;
  Tall tall;
  Shelf shelf;
};

struct Room {
  int case_number;
  int level;        // 3 for the finale's scene
  float window_x;   // where the window would be, left edge; below 0: none
  bool rug;         // where people live; garages, quays and vaults keep a bare floor
  bool vault_door;  // the bank vault's round door on the back wall
  Furniture furniture;
  // Painted in list order, so a later item covers an earlier one where they overlap.
  std::array<Item, 6> items;
};

// The table top follows from draw_room, which stands a table 110 high with its feet 40 below the
// floor line: 40 - 110 = -70. If the table moves, this has to move with it, or the things on it
// float or sink.
constexpr float kTableTop = -70, kDrawersTop = -156;

// Each scene's own furniture. None of a room's icons is one of the objects hidden in it (the
// generated set's test checks that, with the borrowed objects of case 3 level 1).
constexpr Room kRooms[] = {
    {1,
     1,
     600,
     true,
     false,  // living room
     {Low::kBooks, Table::kTable, Tall::kDrawers, Shelf::kPlank},
     {{{"couch-and-lamp", 290, 60, 290},
       {"television", 510, kTableTop, 110},
       {"chair", 740, 70, 140},
       {"potted-plant", 820, 80, 100},
       {"framed-picture", 240, 220, 110, true},
       {"mantelpiece-clock", 95, kDrawersTop, 60}}}},
    {1,
     2,
     560,
     true,
     false,  // kitchen
     {Low::kStool, Table::kTable, Tall::kCupboard, Shelf::kPlank},
     {{{"pot-of-food", 470, kTableTop, 100},
       {"baguette-bread", 565, kTableTop, 80},
       {"basket", 860, 70, 120},
       {"chair", 260, 80, 160},
       {"hot-beverage", 95, kDrawersTop, 60},
       {"framed-picture", 260, 220, 100, true}}}},
    {1,
     3,
     460,
     true,
     false,  // the study where it happened
     {Low::kBooks, Table::kDesk, Tall::kDrawers, Shelf::kPlank},
     {{{"file-cabinet", 110, 40, 200},
       {"chair", 720, 70, 150},
       {"framed-picture", 250, 220, 120, true},
       {"globe-showing-americas", 465, kTableTop, 90},
       {"books", 570, kTableTop, 70},
       {"potted-plant", 800, 80, 110}}}},
    {2,
     1,
     620,
     true,
     false,  // bedroom
     {Low::kStool, Table::kTable, Tall::kDrawers, Shelf::kPlank},
     {{{"bed", 380, 80, 300},
       {"mirror", 880, 260, 120, true},
       {"dress", 270, 220, 90, true},
       {"potted-plant", 960, 80, 120},
       {"chair", 760, 70, 130},
       {"books", 95, kDrawersTop, 70}}}},
    {2,
     2,
     640,
     false,
     false,  // garage
     {Low::kCrate, Table::kBench, Tall::kLocker, Shelf::kMetal},
     {{{"automobile", 310, 90, 330},
       {"bicycle", 720, 70, 190},
       {"oil-drum", 950, 70, 120},
       {"wheel", 560, 70, 100},
       {"ladder", 860, 40, 200},
       {"construction", 130, 230, 80, true}}}},
    {2,
     3,
     350,
     false,
     false,  // motel bathroom
     {Low::kStool, Table::kTable, Tall::kCupboard, Shelf::kGlass},
     {{{"bathtub", 290, 70, 280},
       {"toilet", 720, 70, 150},
       {"shower", 900, 240, 100, true},
       {"mirror", 720, 240, 110, true},
       {"potted-plant", 960, 80, 110},
       {"wastebasket", 840, 80, 80}}}},
    {3,
     1,
     330,
     true,
     false,  // hotel room
     {Low::kBox, Table::kTable, Tall::kDrawers, Shelf::kPlank},
     {{{"bed", 620, 80, 300},
       {"luggage", 250, 70, 130},
       {"television", 95, kDrawersTop, 100},
       {"door", 900, 40, 240},
       {"framed-picture", 620, 220, 110, true},
       {"potted-plant", 420, 80, 100}}}},
    {3,
     2,
     420,
     true,
     false,  // library
     {Low::kBooks, Table::kDesk, Tall::kDrawers, Shelf::kPlank},
     {{{"books", 150, 0, 170},
       {"open-book", 510, kTableTop, 110},
       {"chair", 330, 80, 150},
       {"framed-picture", 200, 220, 110, true},
       {"potted-plant", 780, 80, 120},
       {"card-file-box", 590, kTableTop, 70}}}},
    {3,
     3,
     560,
     true,
     false,  // artist's studio
     {Low::kCrate, Table::kBench, Tall::kCupboard, Shelf::kPlank},
     {{{"framed-picture", 250, 40, 200},
       {"framed-picture", 880, 230, 110, true},
       {"chair", 780, 70, 140},
       {"potted-plant", 960, 80, 120},
       {"moai", 80, 60, 130},
       {"performing-arts", 510, kTableTop, 90}}}},
    {4,
     1,
     300,
     true,
     false,  // office
     {Low::kBox, Table::kDesk, Tall::kLocker, Shelf::kMetal},
     {{{"desktop-computer", 480, kTableTop, 120},
       {"printer", 580, kTableTop, 80},
       {"file-cabinet", 110, 40, 200},
       {"chair", 700, 80, 150},
       {"bar-chart", 650, 230, 100, true},
       {"potted-plant", 800, 80, 110}}}},
    {4,
     2,
     600,
     true,
     false,  // dining room
     {Low::kStool, Table::kTable, Tall::kCupboard, Shelf::kPlank},
     {{{"chair", 330, 80, 160},
       {"chair", 690, 80, 160, false, true},
       {"fork-and-knife-with-plate", 510, kTableTop, 90},
       {"bouquet", 440, kTableTop, 80},
       {"candle", 585, kTableTop, 60},
       {"framed-picture", 260, 220, 110, true}}}},
    {4,
     3,
     -1,
     false,
     true,  // the bank's vault
     {Low::kBox, Table::kBench, Tall::kLocker, Shelf::kMetal},
     {{{"file-cabinet", 120, 40, 220},
       {"file-cabinet", 900, 40, 220},
       {"card-file-box", 320, 80, 110},
       {"package", 720, 80, 110},
       {"warning", 300, 200, 80, true},
       {"shield", 720, 200, 80, true}}}},
    {5,
     1,
     600,
     false,
     false,  // boathouse
     {Low::kCrate, Table::kBench, Tall::kCupboard, Shelf::kPlank},
     {{{"canoe", 330, 90, 330},
       {"oil-drum", 920, 70, 130},
       {"sailboat", 200, 220, 110, true},
       {"basket", 720, 80, 110},
       {"safety-vest", 910, 220, 90, true},
       {"wood", 560, 80, 90}}}},
    {5,
     2,
     640,
     false,
     false,  // warehouse on the quay
     {Low::kCrate, Table::kBench, Tall::kLocker, Shelf::kMetal},
     {{{"delivery-truck", 330, 90, 330},
       {"oil-drum", 820, 70, 140},
       {"oil-drum", 950, 70, 130},
       {"construction", 580, 70, 100},
       {"shopping-cart", 80, 70, 120},
       {"warning", 250, 200, 80, true}}}},
    {5,
     3,
     600,
     true,
     false,  // the ship's cabin
     {Low::kCrate, Table::kTable, Tall::kDrawers, Shelf::kPlank},
     {{{"bed", 350, 80, 280},
       {"ring-buoy", 880, 230, 110, true},
       {"anchor", 230, 210, 110, true},
       {"chair", 760, 70, 140},
       {"world-map", 480, 200, 80, true},
       {"compass", 95, kDrawersTop, 70}}}},
};

// Every scene of the case book (its two levels and its finale) has its room here.
constexpr bool every_scene_furnished() {
  for (int c = 1; c <= game::kCaseCount; ++c)
    for (int level = 1; level <= game::kSearchLevelsPerCase + 1; ++level) {
      bool found = false;
      for (const Room& r : kRooms) found = found || (r.case_number == c && r.level == level);
      if (!found) return false;
    }
  return true;
}
static_assert(every_scene_furnished(), "every scene of the case book has its room");

// Null when no scene fits the case and level. draw_room then paints the wall and floor without
// fittings or furniture, and room_icons gives an empty list.
const Room* room_for(int case_number, int level) {
  for (const Room& r : kRooms) {
    if (r.case_number == case_number && r.level == level) return &r;
  }
  return nullptr;
}

// Yellow tape and a chalk outline mark the finale's room as the scene of the crime.
void draw_crime_marks(Canvas& c, float floor_y, float w, float h) {
  const float cx = w * 0.5f, cy = (floor_y + h) / 2;
  const float s = h * 0.12f;
  const Rgba chalk = rgb(240, 240, 240, 200);
  c.stroke_ellipse({cx - s * 0.5f, cy - s * 0.9f, cx + s * 0.5f, cy - s * 0.2f}, 3, chalk);
  c.line(cx, cy - s * 0.2f, cx + s * 0.2f, cy + s * 0.8f, 3, chalk);
  c.line(cx, cy, cx - s * 1.2f, cy - s * 0.1f, 3, chalk);
  c.line(cx + s * 0.1f, cy + s * 0.2f, cx + s * 1.1f, cy + s * 0.5f, 3, chalk);
  c.line(cx + s * 0.2f, cy + s * 0.8f, cx - s * 0.5f, cy + s * 1.5f, 3, chalk);
  c.line(cx + s * 0.2f, cy + s * 0.8f, cx + s * 0.9f, cy + s * 1.4f, 3, chalk);
  const float ty = floor_y - h * 0.02f;
  c.line(0, ty + 30, w, ty - 10, h * 0.03f, rgb(245, 205, 30));
  for (float x = 20; x < w; x += w * 0.08f) {
    // Puts the black dashes on the tape's slope, which climbs 40 pixels from left to right: at
    // half the width y is ty + 10, the middle of the tape.
    const float y = ty + 30 - 40 * x / w;
    c.line(x, y, x + w * 0.03f, y - 3, h * 0.012f, rgb(20, 20, 20));
  }
}

}  // namespace

// Names repeat when several rooms use the same icon, as with potted-plant.
std::vector<IconName> room_icons() {
  std::vector<IconName> out;
  for (const Room& r : kRooms) {
    for (const Item& i : r.items) out.push_back(i.icon);
  }
  return out;
}

std::vector<IconName> room_icons(int case_number, int level) {
  std::vector<IconName> out;
  if (const Room* r = room_for(case_number, level)) {
    for (const Item& i : r->items) out.push_back(i.icon);
  }
  return out;
}

namespace {

// A dim pool of light: the middle of the room lit, the corners in shadow.
void light_room(Canvas& c) {
  const float cx = c.width() * 0.5f, cy = c.height() * 0.45f;
  // Distance to the top corners. The centre of the light lies above the middle, so the bottom
  // corners are farther out and d passes 1 there: at 1024 x 768 the brightness is 0.68 in the top
  // corners and about 0.63 in the bottom ones.
  const float reach = std::hypot(cx, cy);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(x - cx, y - cy) / reach;
      const float k = 1.0f - 0.32f * d * d;
      const Rgba p = c.at(x, y);
      c.put(x, y, rgb(static_cast<int>(p.r * k), static_cast<int>(p.g * k), static_cast<int>(p.b * k), p.a));
    }
  }
}

void draw_vault_door(Canvas& c, float cx, float cy, float r) {
  c.fill_ellipse({cx - r - 14, cy - r - 14, cx + r + 14, cy + r + 14}, rgb(70, 74, 82));
  c.fill_ellipse({cx - r, cy - r, cx + r, cy + r}, rgb(150, 156, 166));
  c.stroke_ellipse({cx - r * 0.8f, cy - r * 0.8f, cx + r * 0.8f, cy + r * 0.8f}, 6, rgb(110, 116, 126));
  for (int i = 0; i < 6; ++i) {
    const float a = i * 3.14159265f / 3;
    // Six spokes, 60 degrees apart; the hub is painted afterwards to hide where they meet.
    c.line(cx, cy, cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, 10, rgb(90, 94, 104));
  }
  c.fill_ellipse({cx - r * 0.16f, cy - r * 0.16f, cx + r * 0.16f, cy + r * 0.16f}, rgb(200, 170, 80));
}

}  // namespace

Rgba room_light(int case_number, int level) { return palette_for(case_number, level).wall_bottom; }

namespace {

// The room's drawing frame is 1024 x 768; a card's thumbnail draws the same room smaller.
struct Frame {
  float kx, ky;
  Box operator()(const Box& b) const { return {b.x0 * kx, b.y0 * ky, b.x1 * kx, b.y1 * ky}; }
  float t(float v) const { return std::max(1.0f, v * std::min(kx, ky)); }
};

float overlap_area(const Box& a, const Box& b) {
  const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

float overlap_with(const Box& b, const std::vector<Box>& others) {
  float sum = 0;
  for (const Box& o : others) sum += overlap_area(b, o);
  return sum;
}

// The left edge along [lo, hi] where a box of this width overlaps the others least, nearest to
// `wanted` among equals; `*cost` is that overlap.
float clearest_x(float wanted, float width, float y0, float y1, float lo, float hi, const std::vector<Box>& others,
                 float* cost) {
  float best = std::clamp(wanted, lo, hi);
  *cost = overlap_with({best, y0, best + width, y1}, others);
  for (float x = lo; x <= hi; x += 6) {
    const float c = overlap_with({x, y0, x + width, y1}, others);
    if (c < *cost - 0.5f || (std::fabs(c - *cost) <= 0.5f && std::fabs(x - wanted) < std::fabs(best - wanted))) {
      *cost = c;
      best = x;
    }
  }
  return best;
}

void floor_shadow(Canvas& c, const Frame& f, float x0, float x1, float y) {
  c.fill_ellipse(f({x0 - 6, y - 5, x1 + 6, y + 7}), rgb(0, 0, 0, 50));
}

void draw_low(Canvas& c, const Frame& f, const Box& s, Low look, Rgba wood, Dice& dice) {
  floor_shadow(c, f, s.x0, s.x1, s.y1);
  switch (look) {
    case Low::kCrate:
      c.fill_rect(f({s.x0, s.y0 + 1, s.x1, s.y1}), shade(wood, 0.95f));
      for (float y = s.y0 + 12; y < s.y1 - 4; y += 12)
        c.line(s.x0 * f.kx, y * f.ky, s.x1 * f.kx, y * f.ky, f.t(1.5f), shade(wood, 0.7f));
      c.line(s.x0 * f.kx, s.y0 * f.ky, s.x1 * f.kx, s.y1 * f.ky, f.t(4), shade(wood, 0.8f));
      c.fill_rect(f({s.x0, s.y0 - 5, s.x1, s.y0 + 1}), shade(wood, 1.25f));
      break;
    case Low::kStool:
      c.fill_rect(f({s.x0 + 8, s.y0 + 6, s.x0 + 16, s.y1}), shade(wood, 0.75f));
      c.fill_rect(f({s.x1 - 16, s.y0 + 6, s.x1 - 8, s.y1}), shade(wood, 0.75f));
      c.fill_rect(f({s.x0 + 10, (s.y0 + s.y1) / 2, s.x1 - 10, (s.y0 + s.y1) / 2 + 4}), shade(wood, 0.7f));
      c.fill_round_rect(f({s.x0, s.y0 - 5, s.x1, s.y0 + 7}), f.t(4), shade(wood, 1.15f));
      break;
    case Low::kBooks: {
      // A pile of books, thickest at the bottom.
      float y = s.y1;
      while (y > s.y0 + 1) {
        const float thick = std::min(y - s.y0, dice.uniform(9, 15));
        const float in = dice.uniform(0, 6);
        c.fill_rect(f({s.x0 + in, y - thick, s.x1 - 6 + in, y}), hsv(dice.uniform(0, 360), 0.45f, 0.55f));
        c.fill_rect(f({s.x0 + in + 2, y - thick + 2, s.x1 - 8 + in, y - thick + 4}), rgb(235, 228, 210, 160));
        y -= thick;
      }
      c.fill_rect(f({s.x0 + 2, s.y0 - 3, s.x1 - 2, s.y0 + 1}), rgb(240, 232, 214));
      break;
    }
    case Low::kBox:
      c.fill_rect(f({s.x0, s.y0, s.x1, s.y1}), rgb(190, 150, 100));
      c.fill_rect(f({s.x0, s.y0 - 5, s.x1, s.y0 + 1}), rgb(214, 178, 128));
      c.fill_rect(f({(s.x0 + s.x1) / 2 - 5, s.y0 - 5, (s.x0 + s.x1) / 2 + 5, s.y1}), rgb(170, 150, 120, 150));
      break;
  }
}

// A table-height top: the face the object stands on, its front edge, what carries it.
void draw_table(Canvas& c, const Frame& f, const Box& s, Table look, Rgba wood) {
  floor_shadow(c, f, s.x0, s.x1, s.y1);
  const float top = s.y0, edge = s.y0 + (look == Table::kBench ? 16 : 12);
  const Rgba leg = shade(wood, 0.75f);
  c.fill_rect(f({s.x0 + 8, edge, s.x0 + 20, s.y1}), leg);
  if (look == Table::kDesk) {
    const float x = s.x1 - std::max(50.0f, s.width() * 0.4f);
    c.fill_rect(f({x, edge, s.x1 - 6, s.y1}), shade(wood, 0.9f));
    for (int i = 0; i < 3; ++i) {
      const float y0 = edge + (s.y1 - edge) * i / 3 + 4, y1 = edge + (s.y1 - edge) * (i + 1) / 3 - 4;
      c.fill_rect(f({x + 5, y0, s.x1 - 11, y1}), shade(wood, 1.05f));
      c.fill_rect(f({(x + s.x1) / 2 - 7, (y0 + y1) / 2 - 2, (x + s.x1) / 2 + 5, (y0 + y1) / 2 + 2}),
                  rgb(220, 200, 120));
    }
  } else {
    c.fill_rect(f({s.x1 - 20, edge, s.x1 - 8, s.y1}), leg);
  }
  if (look == Table::kBench) {
    c.fill_rect(f({s.x0 + 8, s.y1 - 34, s.x1 - 8, s.y1 - 26}), leg);  // the low shelf of a workbench
  }
  c.fill_rect(f({s.x0, top + 2, s.x1, edge}), shade(wood, look == Table::kBench ? 0.85f : 1.05f));
  c.fill_rect(f({s.x0 - 2, top - 6, s.x1 + 2, top + 2}), shade(wood, 1.3f));
}

void draw_tall(Canvas& c, const Frame& f, const Box& s, Tall look, Rgba wood) {
  floor_shadow(c, f, s.x0, s.x1, s.y1);
  const bool metal = look == Tall::kLocker;
  const Rgba body = metal ? rgb(120, 130, 140) : wood, knob = metal ? rgb(60, 64, 70) : rgb(220, 200, 120);
  const Box b{s.x0 + 3, s.y0 + 2, s.x1 - 3, s.y1 - 6};
  c.fill_rect(f(b), body);
  c.fill_rect(f({b.x0 + 4, b.y1, b.x0 + 12, s.y1}), shade(body, 0.7f));
  c.fill_rect(f({b.x1 - 12, b.y1, b.x1 - 4, s.y1}), shade(body, 0.7f));
  if (look == Tall::kDrawers) {
    const int rows = std::max(2, static_cast<int>(b.height() / 48));
    for (int i = 0; i < rows; ++i) {
      const float y0 = b.y0 + 8 + (b.height() - 8) * i / rows, y1 = b.y0 + 8 + (b.height() - 8) * (i + 1) / rows - 6;
      c.fill_rect(f({b.x0 + 6, y0, b.x1 - 6, y1}), shade(body, 1.1f));
      c.fill_ellipse(f({b.cx() - 5, (y0 + y1) / 2 - 3, b.cx() + 5, (y0 + y1) / 2 + 3}), knob);
    }
  } else {
    // Two doors: the cupboard's panels, the locker's vents.
    for (int side = 0; side < 2; ++side) {
      const float x0 = side == 0 ? b.x0 + 6 : b.cx() + 2, x1 = side == 0 ? b.cx() - 2 : b.x1 - 6;
      c.fill_rect(f({x0, b.y0 + 10, x1, b.y1 - 6}), shade(body, 1.08f));
      if (metal) {
        for (float y = b.y0 + 18; y < b.y0 + 48 && y < b.y1 - 10; y += 7)
          c.line((x0 + 6) * f.kx, y * f.ky, (x1 - 6) * f.kx, y * f.ky, f.t(2), shade(body, 0.7f));
      } else {
        c.stroke_round_rect(f({x0 + 5, b.y0 + 16, x1 - 5, b.y1 - 12}), f.t(3), f.t(2), shade(body, 0.85f));
      }
      const float kx = side == 0 ? x1 - 8 : x0 + 4;
      c.fill_rect(f({kx, b.cy() - 8, kx + 4, b.cy() + 8}), knob);
    }
  }
  c.fill_rect(f({s.x0, s.y0 - 6, s.x1, s.y0 + 4}), shade(body, 1.3f));
}

void draw_shelf(Canvas& c, const Frame& f, const Box& s, Shelf look, Rgba wood) {
  const Rgba board = look == Shelf::kGlass   ? rgb(200, 228, 236, 170)
                     : look == Shelf::kMetal ? rgb(140, 146, 154)
                                             : wood;
  const Rgba bracket = look == Shelf::kPlank ? shade(wood, 0.6f) : rgb(90, 96, 104);
  for (float x : {s.x0 + 14, s.x1 - 18}) {
    c.fill_polygon({x * f.kx, (s.y0 + 6) * f.ky, (x + 4) * f.kx, (s.y0 + 6) * f.ky, (x + 4) * f.kx, (s.y0 + 30) * f.ky,
                    x * f.kx, (s.y0 + 26) * f.ky},
                   bracket);
    c.line((x + 2) * f.kx, (s.y0 + 26) * f.ky, (x + 16) * f.kx, (s.y0 + 8) * f.ky, f.t(3), bracket);
  }
  // Its shadow on the wall, then the board: a lit top face and a front edge.
  c.fill_rect(f({s.x0 + 3, s.y0 + 6, s.x1 + 3, s.y0 + 12}), rgb(0, 0, 0, 40));
  c.fill_rect(f({s.x0, s.y0 + 1, s.x1, s.y0 + 8}), shade(board, 0.9f));
  c.fill_rect(f({s.x0, s.y0 - 4, s.x1, s.y0 + 1}), shade(board, 1.3f));
}

// The room's wood, or a darker stain or a coat of the trim's paint where a thing of the
// wood's own colour lies on it, so it does not melt into its support.
Rgba clear_of(Rgba object, const RoomPalette& p) {
  const auto distance = [](Rgba a, Rgba b) {
    return std::hypot(static_cast<float>(a.r - b.r), static_cast<float>(a.g - b.g), static_cast<float>(a.b - b.b));
  };
  Rgba best = p.wood;
  for (Rgba option : {shade(p.wood, 0.6f), p.trim}) {
    if (distance(option, object) > distance(best, object) + 40 && distance(best, object) < 90) best = option;
  }
  return best;
}

void draw_rest(Canvas& c, const Frame& f, const HidingPlace& p, const Furniture& look, Rgba wood, Dice& dice) {
  switch (p.rest) {
    case Rest::kFloor:
      break;
    case Rest::kLow:
      draw_low(c, f, p.surface, look.low, wood, dice);
      break;
    case Rest::kTable:
      draw_table(c, f, p.surface, look.table, wood);
      break;
    case Rest::kTall:
      draw_tall(c, f, p.surface, look.tall, wood);
      break;
    case Rest::kShelf:
      draw_shelf(c, f, p.surface, look.shelf, wood);
      break;
  }
}

// Draws a room's icon clutter at a clear place on its line and marks where it went.
void place_item(Canvas& c, const Kit& kit, const Frame& f, const Item& item, float floor_y, Rgba toward,
                const std::vector<HidingPlace>& places, std::vector<Box>& taken) {
  const float size = item.size;
  float bottom = 0, x = 0, cost = 0;
  if (item.base < 0) {
    // On a table or cabinet top that has room beside the object lying there.
    bool found = false;
    for (const HidingPlace& p : places) {
      if (p.rest != Rest::kTable && p.rest != Rest::kTall) continue;
      const float top = p.surface.y0 - 2;
      if (p.surface.width() < size + 8) continue;
      std::vector<Box> others;  // all but the top it would stand on
      for (const Box& b : taken)
        if (b.x0 != p.surface.x0 || b.x1 != p.surface.x1 || b.y1 != p.surface.y1) others.push_back(b);
      x = clearest_x(p.surface.x0 + 4, size, top - size, top, p.surface.x0 + 4, p.surface.x1 - size - 4, others, &cost);
      if (cost <= size * size * 0.05f) {
        bottom = top;
        found = true;
        break;
      }
    }
    if (!found) return;
  } else {
    bottom = item.on_wall ? item.base + size / 2 : floor_y + item.base;
    x = clearest_x(item.cx - size / 2, size, bottom - size, bottom, 6, 1024 - size - 6, taken, &cost);
    if (cost > size * size * 0.12f) return;
  }
  const Box at{x, bottom - size, x + size, bottom};
  draw_icon(c, kit.icons, item.icon, f(at), 0.62f, toward, item.flip, !item.on_wall);
  taken.push_back(at.inset(size * 0.12f));
}

}  // namespace

Canvas draw_room(const Kit& kit, int case_number, int level, int width, int height) {
  Dice dice(static_cast<unsigned>(case_number * 31 + level * 7));
  dice.uniform(0, 1);  // the plan's own pick of the wall line
  const RoomPlan plan = plan_room(kit, case_number, level);
  const RoomPalette p = palette_for(case_number, level);
  const Room* room = room_for(case_number, level);
  Canvas c(width, height, p.wall_bottom);
  // The room is laid out in a 1024 x 768 frame and scaled, so thumbnails match the full picture.
  const float k = width / 1024.0f, kh = height / 768.0f;
  const Frame f{k, kh};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float floor_y = plan.floor_y * kh;

  c.vertical_gradient({0, 0, w, floor_y}, p.wall_top, p.wall_bottom);
  const Rgba paper = rgb(p.stripe.r, p.stripe.g, p.stripe.b, 70);
  switch ((case_number * 3 + level) % 3) {
    case 0:
      for (float x = 0; x < w; x += 96 * k) c.fill_rect({x, 0, x + 48 * k, floor_y}, paper);
      break;
    case 1:
      for (float y = 30 * kh; y < floor_y - 30 * kh; y += 60 * kh) {
        for (float x = 30 * k; x < w; x += 60 * k)
          c.fill_ellipse({x - 6 * k, y - 6 * kh, x + 6 * k, y + 6 * kh}, paper);
      }
      break;
    default:
      c.fill_rect({0, floor_y * 0.55f, w, floor_y}, shade(p.wall_bottom, 0.85f));
      c.fill_rect({0, floor_y * 0.55f - 6 * kh, w, floor_y * 0.55f}, p.trim);
      break;
  }
  c.fill_rect({0, floor_y - 16 * kh, w, floor_y}, p.trim);
  c.vertical_gradient({0, floor_y, w, h}, shade(p.floor, 1.1f), shade(p.floor, 0.8f));
  const bool tiles = (case_number + level) % 2 == 0;
  for (float y = floor_y + 28 * kh; y < h; y += 34 * kh) c.line(0, y, w, y, 2 * kh, p.floor_line);
  if (tiles) {
    for (float x = 0; x < w; x += 80 * k) c.line(x, floor_y, x, h, 2 * k, p.floor_line);
  }

  // What the room's own things keep clear of: the hidden objects and what they lie on.
  std::vector<Box> taken;
  for (const HidingPlace& hp : plan.places) {
    taken.push_back(hp.picture.inset(-6));
    if (hp.rest != Rest::kFloor) taken.push_back({hp.surface.x0, hp.surface.y0 - 8, hp.surface.x1, hp.surface.y1});
  }
  // Wall decorations start below the 116 px silhouette panel that covers the top of the screen.
  if (room && room->window_x >= 0) {
    float cost = 0;
    const float x = clearest_x(room->window_x, 210, 142, 336, 30, 1024 - 240, taken, &cost);
    draw_window(c, f({x, 150, x + 210, 320}), dice);
    taken.push_back({x - 14, 142, x + 224, 336});
  }
  if (room && room->vault_door) draw_vault_door(c, w * 0.5f, floor_y - 190 * kh, 150 * std::min(k, kh));
  // A rug only where people live.
  const float rug_hue = dice.uniform(0, 360);
  if (room && room->rug) {
    c.fill_ellipse({w * 0.3f, floor_y + (h - floor_y) * 0.3f, w * 0.7f, floor_y + (h - floor_y) * 0.8f},
                   hsv(rug_hue, 0.35f, 0.45f));
  }
  // The room's own things are toned towards the wall so the hidden things, in full colour,
  // stand out; odd rooms mirror their arrangement.
  const bool mirrored = (case_number + level) % 2 == 1;
  const Rgba toward = shade(p.wall_bottom, 0.8f);
  const auto mirror = [&](Item i) {
    if (mirrored) {
      i.cx = 1024 - i.cx;
      i.flip = !i.flip;
    }
    return i;
  };
  if (room) {
    for (const Item& i : room->items)
      if (i.on_wall) place_item(c, kit, f, mirror(i), plan.floor_y, toward, plan.places, taken);
  }
  // Back to front: shelves on the wall, then the tallest furniture first.
  std::vector<const HidingPlace*> order;
  for (const HidingPlace& hp : plan.places)
    if (hp.rest != Rest::kFloor) order.push_back(&hp);
  std::stable_sort(order.begin(), order.end(), [](const HidingPlace* a, const HidingPlace* b) {
    if ((a->rest == Rest::kShelf) != (b->rest == Rest::kShelf)) return a->rest == Rest::kShelf;
    return a->surface.y0 < b->surface.y0;
  });
  const Furniture look = room ? room->furniture : Furniture{Low::kCrate, Table::kTable, Tall::kDrawers, Shelf::kPlank};
  for (std::size_t i = 0; i < order.size(); ++i) {
    bool drawn = false;  // a board two objects share is drawn once
    for (std::size_t j = 0; j < i; ++j) {
      const Box &a = order[i]->surface, &b = order[j]->surface;
      drawn = drawn || (a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1);
    }
    if (!drawn) draw_rest(c, f, *order[i], look, clear_of(order[i]->colour, p), dice);
  }
  if (room) {
    for (const Item& i : room->items)
      if (!i.on_wall) place_item(c, kit, f, mirror(i), plan.floor_y, toward, plan.places, taken);
  }
  if (level == 3) draw_crime_marks(c, floor_y, w, h);
  light_room(c);
  return c;
}

Canvas draw_city(int width, int height) {
  // The seed is fixed, but building widths are in pixels and not scaled, so another picture width
  // gives a different skyline.
  Dice dice(4242);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  c.vertical_gradient({0, 0, w, h * 0.75f}, rgb(25, 20, 70), rgb(230, 120, 80));
  c.fill_ellipse({w * 0.12f, h * 0.12f, w * 0.12f + 90, h * 0.12f + 90}, rgb(250, 235, 190));
  for (int layer = 0; layer < 2; ++layer) {
    float x = -20;
    const Rgba tone = layer == 0 ? rgb(60, 40, 80) : rgb(28, 22, 40);
    while (x < w) {
      // Far buildings can reach 0.55 of the height and near ones 0.4, so paler roofs can show
      // behind the dark ones.
      const float bw = dice.uniform(50, 120), bh = h * dice.uniform(0.18f, layer == 0 ? 0.55f : 0.4f);
      const Box b{x, h - bh - h * 0.12f, x + bw, h};
      c.fill_rect(b, tone);
      if (layer == 1) {
        // Window rows start no lower than 0.86 of the height, just above the street that begins at
        // 0.88. About a third of the panes are lit.
        for (float wy = b.y0 + 12; wy < h * 0.86f; wy += 22) {
          for (float wx = b.x0 + 8; wx < b.x1 - 12; wx += 18) {
            if (dice.next() % 3 == 0) c.fill_rect({wx, wy, wx + 8, wy + 10}, rgb(250, 210, 110));
          }
        }
      }
      x += bw + dice.uniform(0, 20);
    }
  }
  c.vertical_gradient({0, h * 0.88f, w, h}, rgb(30, 26, 36), rgb(12, 10, 16));
  return c;
}

}  // namespace dusk::assets
