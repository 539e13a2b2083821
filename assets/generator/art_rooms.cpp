#include <algorithm>
#include <cmath>

#include "assets/generator/art.h"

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

void draw_frame_picture(Canvas& c, const Box& b, Rgba wood, Dice& dice) {
  c.fill_rect(b, wood);
  const Box in = b.inset(b.width() * 0.1f);
  c.vertical_gradient(in, hsv(dice.uniform(0, 360), 0.4f, 0.8f), hsv(dice.uniform(0, 360), 0.5f, 0.5f));
  c.fill_polygon({in.x0, in.y1, in.cx(), in.y0 + in.height() * 0.35f, in.x1, in.y1}, rgb(60, 90, 60, 220));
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

void draw_sofa(Canvas& c, const Box& b, Rgba colour) {
  c.fill_round_rect({b.x0, b.y0, b.x1, b.y0 + b.height() * 0.6f}, 14, shade(colour, 0.85f));
  c.fill_round_rect({b.x0 - 10, b.y0 + b.height() * 0.3f, b.x0 + 26, b.y1}, 10, colour);
  c.fill_round_rect({b.x1 - 26, b.y0 + b.height() * 0.3f, b.x1 + 10, b.y1}, 10, colour);
  c.fill_round_rect({b.x0 + 16, b.y0 + b.height() * 0.5f, b.x1 - 16, b.y1}, 10, shade(colour, 1.1f));
}

void draw_lamp(Canvas& c, float x, float floor_y, float h) {
  c.fill_rect({x - 3, floor_y - h, x + 3, floor_y}, rgb(60, 60, 60));
  c.fill_ellipse({x - 22, floor_y - 10, x + 22, floor_y + 2}, rgb(50, 50, 50));
  c.fill_polygon(
      {x - 34, floor_y - h + 10, x + 34, floor_y - h + 10, x + 20, floor_y - h - 40, x - 20, floor_y - h - 40},
      rgb(250, 225, 150));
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

Canvas draw_room(int case_number, int level, int width, int height) {
  Dice dice(static_cast<unsigned>(case_number * 31 + level * 7));
  const RoomPalette p = palette_for(case_number, level);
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

  const float win_w = 210 * k, win_h = 170 * kh;
  const float win_slots[] = {0.1f, 0.27f, 0.45f, 0.6f};
  const float win_x = (win_slots[(case_number * 2 + level) % 4] + dice.uniform(-0.03f, 0.03f)) * w;
  // Wall decorations start below the 116 px silhouette panel that covers the top of the screen.
  const float win_y = 150 * kh;
  draw_window(c, {win_x, win_y, win_x + win_w, win_y + win_h}, dice);

  const float pic_x = win_x > w * 0.4f ? dice.uniform(0.06f, 0.25f) * w : dice.uniform(0.62f, 0.8f) * w;
  draw_frame_picture(c, {pic_x, 170 * kh, pic_x + 120 * k, 260 * kh}, p.wood, dice);

  const float shelf_x = dice.uniform(0.75f, 0.86f) * w;
  draw_shelf(c, {shelf_x, floor_y - 300 * kh, shelf_x + 120 * k, floor_y - 10 * kh}, p.wood, dice);
  c.fill_ellipse({w * dice.uniform(0.25f, 0.4f), floor_y + (h - floor_y) * 0.3f, w * dice.uniform(0.6f, 0.75f),
                  floor_y + (h - floor_y) * 0.8f},
                 hsv(dice.uniform(0, 360), 0.5f, 0.55f));
  draw_table(c, w * dice.uniform(0.35f, 0.5f), floor_y + 40 * kh, 220 * k, 110 * kh, p.wood);
  draw_cabinet(c, {w * 0.03f, floor_y - 150 * kh, w * 0.03f + 130 * k, floor_y + 6 * kh}, shade(p.wood, 0.9f));
  const float sofa_x = w * dice.uniform(0.17f, 0.25f);
  draw_sofa(c, {sofa_x, floor_y - 70 * kh, sofa_x + 240 * k, floor_y + 40 * kh},
            hsv(dice.uniform(0, 360), 0.45f, 0.55f));
  draw_lamp(c, w * dice.uniform(0.66f, 0.72f), floor_y + 20 * kh, 240 * kh);
  if ((case_number + level) % 2 == 1) c.flip_horizontal();
  if (level == 3) draw_crime_marks(c, floor_y, w, h);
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
