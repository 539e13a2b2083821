#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"
#include "game/cases/case_book.h"

namespace dusk::assets {

Dice::Dice(unsigned seed) : state_(0) {
  // Scramble the seed first, so nearby seeds do not give overlapping sequences.
  unsigned long long z = seed + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDULL;
  z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  state_ = z ^ (z >> 33);
}

unsigned Dice::next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ULL;
  unsigned long long z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<unsigned>((z ^ (z >> 31)) >> 32);
}

float Dice::uniform(float lo, float hi) { return lo + (hi - lo) * (next() / 4294967296.0f); }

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
  p.floor = hsv(hue + 180 + 30, 0.45f, 0.45f * dim);
  p.floor_line = shade(p.floor, 0.7f);
  p.trim = hsv(hue + 20, 0.25f, 0.92f * dim);
  p.wood = hsv(25 + (case_number * 13 + level * 7) % 20, 0.55f, 0.50f * dim);
  return p;
}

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

void draw_shelf(Canvas& c, const Box& b, Rgba wood, Dice& dice) {
  c.fill_rect(b, shade(wood, 0.8f));
  const int rows = 3;
  for (int r = 0; r < rows; ++r) {
    const float y0 = b.y0 + b.height() * r / rows, y1 = b.y0 + b.height() * (r + 1) / rows;
    float x = b.x0 + 6;
    while (x < b.x1 - 14) {
      const float bw = dice.uniform(8, 16), bh = (y1 - y0) * dice.uniform(0.55f, 0.85f);
      if (x + bw > b.x1 - 6) break;
      c.fill_rect({x, y1 - 5 - bh, x + bw, y1 - 5}, hsv(dice.uniform(0, 360), 0.6f, 0.65f));
      x += bw + 2;
    }
    c.fill_rect({b.x0, y1 - 5, b.x1, y1}, shade(wood, 1.2f));
  }
}

void draw_table(Canvas& c, float x, float floor_y, float w, float h, Rgba wood) {
  c.fill_rect({x, floor_y - h, x + w, floor_y - h + 12}, shade(wood, 1.15f));
  c.fill_rect({x + 8, floor_y - h + 12, x + 20, floor_y}, shade(wood, 0.8f));
  c.fill_rect({x + w - 20, floor_y - h + 12, x + w - 8, floor_y}, shade(wood, 0.8f));
}

void draw_cabinet(Canvas& c, const Box& b, Rgba wood) {
  c.fill_rect(b, wood);
  const int drawers = 3;
  for (int i = 0; i < drawers; ++i) {
    const float y0 = b.y0 + b.height() * i / drawers + 5, y1 = b.y0 + b.height() * (i + 1) / drawers - 5;
    c.fill_rect({b.x0 + 6, y0, b.x1 - 6, y1}, shade(wood, 1.1f));
    c.fill_ellipse({b.cx() - 5, (y0 + y1) / 2 - 3, b.cx() + 5, (y0 + y1) / 2 + 3}, rgb(220, 200, 120));
  }
}

// A piece of furniture or clutter from the icon set, in the 1024 x 768 frame (y down). Floor
// things stand with their bottom `base` pixels below the skirting line (-70 is the table top,
// -156 the chest of drawers); wall things are centred `base` pixels from the top.
struct Item {
  IconName icon;
  float cx;
  float base;
  float size;
  bool on_wall = false;
  bool flip = false;
};

struct Room {
  int case_number;
  int level;        // 3 for the finale's scene
  float window_x;   // left edge of the window; below 0: none
  bool shelf;       // bookshelf by the right wall
  bool drawers;     // chest of drawers by the left wall
  bool table;       // table in the middle
  bool vault_door;  // the bank vault's round door on the back wall
  std::array<Item, 6> items;
};

constexpr float kTableTop = -70, kDrawersTop = -156;

// Each scene's own furniture. None of a room's icons is one of the objects hidden in it (the
// generated set's test checks that, with the borrowed objects of case 3 level 1).
constexpr Room kRooms[] = {
    {1,
     1,
     600,
     true,
     true,
     true,
     false,  // living room
     {{{"couch-and-lamp", 290, 60, 290},
       {"television", 510, kTableTop, 110},
       {"chair", 740, 70, 140},
       {"potted-plant", 820, 80, 100},
       {"framed-picture", 240, 220, 110, true},
       {"mantelpiece-clock", 95, kDrawersTop, 60}}}},
    {1,
     2,
     560,
     false,
     true,
     true,
     false,  // kitchen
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
     false,
     true,
     false,  // the study where it happened
     {{{"file-cabinet", 110, 40, 200},
       {"chair", 720, 70, 150},
       {"framed-picture", 250, 220, 120, true},
       {"globe-showing-americas", 465, kTableTop, 90},
       {"books", 570, kTableTop, 70},
       {"potted-plant", 800, 80, 110}}}},
    {2,
     1,
     620,
     false,
     true,
     false,
     false,  // bedroom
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
     false,
     false,
     false,  // garage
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
     false,
     false,
     false,  // motel bathroom
     {{{"bathtub", 290, 70, 280},
       {"toilet", 720, 70, 150},
       {"shower", 900, 240, 100, true},
       {"mirror", 720, 240, 110, true},
       {"potted-plant", 960, 80, 110},
       {"wastebasket", 840, 80, 80}}}},
    {3,
     1,
     330,
     false,
     true,
     false,
     false,  // hotel room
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
     false,
     true,
     false,  // library
     {{{"books", 150, 0, 170},
       {"open-book", 510, kTableTop, 110},
       {"chair", 330, 80, 150},
       {"framed-picture", 200, 220, 110, true},
       {"potted-plant", 780, 80, 120},
       {"card-file-box", 590, kTableTop, 70}}}},
    {3,
     3,
     560,
     false,
     false,
     true,
     false,  // artist's studio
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
     false,
     true,
     false,  // office
     {{{"desktop-computer", 480, kTableTop, 120},
       {"printer", 580, kTableTop, 80},
       {"file-cabinet", 110, 40, 200},
       {"chair", 700, 80, 150},
       {"bar-chart", 650, 230, 100, true},
       {"potted-plant", 800, 80, 110}}}},
    {4,
     2,
     600,
     false,
     true,
     true,
     false,  // dining room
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
     false,
     false,
     true,  // the bank's vault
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
     false,
     false,
     false,  // boathouse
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
     false,
     false,
     false,  // warehouse on the quay
     {{{"delivery-truck", 330, 90, 330},
       {"oil-drum", 820, 70, 140},
       {"oil-drum", 950, 70, 130},
       {"construction", 580, 70, 100},
       {"shopping-cart", 80, 70, 120},
       {"warning", 250, 200, 80, true}}}},
    {5,
     3,
     600,
     false,
     true,
     false,
     false,  // the ship's cabin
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
    const float y = ty + 30 - 40 * x / w;
    c.line(x, y, x + w * 0.03f, y - 3, h * 0.012f, rgb(20, 20, 20));
  }
}

}  // namespace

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
    c.line(cx, cy, cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, 10, rgb(90, 94, 104));
  }
  c.fill_ellipse({cx - r * 0.16f, cy - r * 0.16f, cx + r * 0.16f, cy + r * 0.16f}, rgb(200, 170, 80));
}

}  // namespace

Rgba room_light(int case_number, int level) { return palette_for(case_number, level).wall_bottom; }

Canvas draw_room(const Kit& kit, int case_number, int level, int width, int height) {
  Dice dice(static_cast<unsigned>(case_number * 31 + level * 7));
  const RoomPalette p = palette_for(case_number, level);
  const Room* room = room_for(case_number, level);
  Canvas c(width, height, p.wall_bottom);
  // The room is laid out in a 1024 x 768 frame and scaled, so thumbnails match the full picture.
  const float k = width / 1024.0f, kh = height / 768.0f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float floor_y = h * dice.uniform(0.64f, 0.72f);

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
  // Wall decorations start below the 116 px silhouette panel that covers the top of the screen.
  if (room && room->window_x >= 0) {
    const float x = room->window_x * k, y = 150 * kh;
    draw_window(c, {x, y, x + 210 * k, y + 170 * kh}, dice);
  }
  if (room && room->vault_door) draw_vault_door(c, w * 0.5f, floor_y - 190 * kh, 150 * std::min(k, kh));
  if (room && room->shelf) draw_shelf(c, {870 * k, floor_y - 300 * kh, 990 * k, floor_y - 10 * kh}, p.wood, dice);
  // A rug only where people live; garages, quays and vaults keep a bare floor.
  const float rug_hue = dice.uniform(0, 360);
  if (room && (room->table || room->drawers)) {
    c.fill_ellipse({w * 0.3f, floor_y + (h - floor_y) * 0.3f, w * 0.7f, floor_y + (h - floor_y) * 0.8f},
                   hsv(rug_hue, 0.35f, 0.45f));
  }
  if (room && room->table) draw_table(c, 400 * k, floor_y + 40 * kh, 220 * k, 110 * kh, p.wood);
  if (room && room->drawers) {
    draw_cabinet(c, {30 * k, floor_y - 150 * kh, 160 * k, floor_y + 6 * kh}, shade(p.wood, 0.9f));
  }
  // The furniture is toned towards the wall so the hidden things, in full colour, stand out.
  if (room) {
    const float s = std::min(k, kh);
    for (const Item& i : room->items) {
      const float size = i.size * s;
      const float cx = i.cx * k;
      const float bottom = i.on_wall ? i.base * kh + size / 2 : floor_y + i.base * kh;
      draw_icon(c, kit.icons, i.icon, {cx - size / 2, bottom - size, cx + size / 2, bottom}, 0.62f,
                shade(p.wall_bottom, 0.8f), i.flip, !i.on_wall);
    }
  }
  if ((case_number + level) % 2 == 1) c.flip_horizontal();
  if (level == 3) draw_crime_marks(c, floor_y, w, h);
  light_room(c);
  return c;
}

Canvas draw_city(int width, int height) {
  Dice dice(4242);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  c.vertical_gradient({0, 0, w, h * 0.75f}, rgb(25, 20, 70), rgb(230, 120, 80));
  c.fill_ellipse({w * 0.12f, h * 0.12f, w * 0.12f + 90, h * 0.12f + 90}, rgb(250, 235, 190));
  for (int layer = 0; layer < 2; ++layer) {
    float x = -20;
    const Rgba tone = layer == 0 ? rgb(60, 40, 80) : rgb(28, 22, 40);
    while (x < w) {
      const float bw = dice.uniform(50, 120), bh = h * dice.uniform(0.18f, layer == 0 ? 0.55f : 0.4f);
      const Box b{x, h - bh - h * 0.12f, x + bw, h};
      c.fill_rect(b, tone);
      if (layer == 1) {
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
