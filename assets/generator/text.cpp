/*
 * Loads a TrueType font and draws single lines of text centred on a point. measure adds up
 * advances and kerning, fit uses it to choose a pixel height, and draw_outlined uses it to find
 * where the line starts. Drawing gathers all glyphs in a coverage mask and then blends that onto
 * the canvas, outline before fill. Separately, a thread-local pointer leads to the innermost live
 * TextProbe, which gets an entry for each line drawn.
 */
#include "assets/generator/text.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace dusk::assets {

// The parsed info points into data, so the bytes must stay unchanged for as long as the font is
// used. Keeping both in one heap object lets the owning pointer move without disturbing them.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float cap_height_units = 0;  // height of a capital H, in font units
  int ascent = 0, descent = 0, line_gap = 0;
};

namespace {
thread_local std::vector<DrawnLine>* active_probe = nullptr;
}  // namespace

// The previous probe is saved before this one takes over.
TextProbe::TextProbe() : outer_(active_probe) { active_probe = &lines_; }
// Probes must end in reverse order of creation, on the thread that made them, or the pointer is
// left on the wrong list.
TextProbe::~TextProbe() { active_probe = outer_; }

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
  auto impl = std::make_unique<Impl>();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The lookup is not told the buffer's length, so a file of 12 bytes or fewer is turned away
  // first. Index 0 picks the first font of a collection.
  const int offset = impl->data.size() > 12 ? stbtt_GetFontOffsetForIndex(impl->data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    if (error) *error = path + " is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(&impl->info, 'H', &x0, &y0, &x1, &y1);
  // Glyph boxes are measured upwards from the baseline, so the top of the H is its height.
  impl->cap_height_units = static_cast<float>(y1);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

float Font::measure(std::string_view text, float px) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, px);
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int advance = 0, lsb = 0;
    // Every byte is looked up as one code point, so multi-byte characters are not joined. The cast
    // keeps bytes above 127 from turning negative.
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<unsigned char>(text[i]), &advance, &lsb);
    width += advance * scale;
    if (i + 1 < text.size()) {
      width += scale * stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<unsigned char>(text[i]),
                                                     static_cast<unsigned char>(text[i + 1]));
    }
  }
  return width;
}

float Font::fit(std::string_view text, float max_width, float max_px) const {
  const float at_max = measure(text, max_px);
  if (at_max <= max_width || at_max <= 0) return max_px;
  // Width grows in proportion to pixel height, so one measurement is enough: 200 wide at 50 px
  // with 120 allowed gives 30. Rounding down keeps the line inside; an empty line has already
  // returned max_px.
  return std::floor(max_px * max_width / at_max);
}

void Font::draw(Canvas& canvas, std::string_view text, float cx, float cy, float px, Rgba c) const {
  // With a zero outline the outline pass is skipped, so the second colour has no effect.
  draw_outlined(canvas, text, cx, cy, px, c, c, 0);
}

void Font::draw_outlined(Canvas& canvas, std::string_view text, float cx, float cy, float px, Rgba fill,
                         Rgba outline_colour, float outline) const {
  const stbtt_fontinfo* info = &impl_->info;
  const float scale = stbtt_ScaleForPixelHeight(info, px);
  // With y pointing down, the baseline sits half a capital's height below the centre: capitals 28
  // px tall centred on 100 stand on 114.
  const float baseline = cy + impl_->cap_height_units * scale / 2;
  const float start_x = cx - measure(text, px) / 2;
  if (active_probe) {
    active_probe->push_back({std::string(text), px, {start_x, cy - px / 2, start_x + measure(text, px), cy + px / 2}});
  }

  // Each glyph's coverage goes into one line-sized mask first, so outline and fill are drawn
  // from the same shapes.
  const int pad = static_cast<int>(std::ceil(outline)) + 2;
  const int mask_w = static_cast<int>(std::ceil(measure(text, px))) + 2 * pad + 4;
  const int mask_h = static_cast<int>(std::ceil(px * 1.5f)) + 2 * pad;
  const float mask_left = std::floor(start_x) - pad;
  // The mask starts 1.1 pixel heights above the baseline and is 1.5 tall, which leaves 0.4 below
  // for descenders.
  const float mask_top = std::floor(baseline - px * 1.1f) - pad;
  std::vector<float> mask(static_cast<std::size_t>(mask_w) * mask_h, 0.0f);

  float pen = start_x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
    // The fraction of the pen position goes to the rasteriser and the whole part to ox below. A
    // pen at 10.3 draws the glyph shifted by 0.3 from column 10, so spacing is not rounded letter
    // by letter.
    const float shift_x = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shift_x, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has no pixels but still moves the pen.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
      stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, shift_x, 0, cp);
      const int ox = static_cast<int>(std::floor(pen)) + x0 - static_cast<int>(mask_left);
      const int oy = static_cast<int>(std::round(baseline)) + y0 - static_cast<int>(mask_top);
      for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
          const int mx = ox + x, my = oy + y;
          if (mx < 0 || my < 0 || mx >= mask_w || my >= mask_h) continue;
          float& m = mask[static_cast<std::size_t>(my) * mask_w + mx];
          // Where neighbouring glyphs touch, their coverage adds up, capped at full.
          m = std::min(1.0f, m + glyph[static_cast<std::size_t>(y) * gw + x] / 255.0f);
        }
      }
    }
    // These steps must match measure, or the line is no longer centred.
    pen += advance * scale;
    if (i + 1 < text.size()) {
      pen += scale * stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1]));
    }
  }

  auto sample = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= mask_w || y >= mask_h) return 0.0f;
    return mask[static_cast<std::size_t>(y) * mask_w + x];
  };
  const int r = static_cast<int>(std::ceil(outline));
  for (int y = 0; y < mask_h; ++y) {
    for (int x = 0; x < mask_w; ++x) {
      const int px_x = static_cast<int>(mask_left) + x, px_y = static_cast<int>(mask_top) + y;
      if (r > 0) {
        float grown = 0;
        for (int dy = -r; dy <= r; ++dy) {
          for (int dx = -r; dx <= r; ++dx) {
            // Takes the strongest coverage within a disc around the pixel. For an outline of 1.5,
            // the offset (1, 1) counts since 2 <= 2.25, while (2, 0) does not.
            if (dx * dx + dy * dy <= outline * outline) grown = std::max(grown, sample(x + dx, y + dy));
          }
        }
        if (grown > 0) canvas.blend(px_x, px_y, outline_colour, grown);
      }
      // The fill goes over this pixel's outline, and no later step returns to the pixel, so a
      // neighbouring letter's outline cannot cover it.
      const float m = sample(x, y);
      if (m > 0) canvas.blend(px_x, px_y, fill, m);
    }
  }
}

void draw_text_in(const Font& font, Canvas& canvas, std::string_view text, const Box& box, float pad, Rgba c,
                  float outline, Rgba outline_colour) {
  // Capitals take about two thirds of the pixel height.
  const float max_px = (box.height() - 2 * pad) * 1.1f;
  // A box 200 wide with a pad of 10 and an outline of 2 leaves 176 for the letters, as the outline
  // grows on both sides.
  const float px = font.fit(text, box.width() - 2 * pad - 2 * outline, max_px);
  font.draw_outlined(canvas, text, box.cx(), box.cy(), px, c, outline_colour, outline);
}

}  // namespace dusk::assets
