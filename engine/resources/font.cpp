#include "engine/resources/font.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/ports/log.h"
#include "engine/resources/font_tables.h"
#include "engine/resources/read_file.h"

namespace dusk {

namespace {

// A face whose file check_truetype() has accepted: stb_truetype is only asked about glyphs
// the check walked, and characters and kerning are looked up by the checked readers.
class TrueTypeFont final : public Font {
 public:
  TrueTypeFont(std::vector<unsigned char> data, FontTables tables, stbtt_fontinfo info)
      : data_(std::move(data)), tables_(tables), info_(info) {
    info_.data = data_.data();
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &line_gap_);
  }

  Size measure(std::string_view text, float px) const override {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_, px);
    float width = 0;
    int prev = 0;
    for (unsigned char ch : text) {
      const int glyph = tables_.glyph_for_byte[ch];
      int advance = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &lsb);
      if (prev) width += scale * static_cast<float>(kern(prev, glyph));
      width += scale * static_cast<float>(advance);
      prev = glyph;
    }
    const float height = scale * static_cast<float>(ascent_ - descent_ + line_gap_);
    // Kerning from a damaged table could pull a line below nothing.
    return {std::ceil(std::max(width, 0.0f)), std::ceil(height)};
  }

  Image render(std::string_view text, float px) const override {
    const Size s = measure(text, px);
    Image img;
    // A label wider than any texture could not be shown anyway; it is cut, not allocated.
    img.width = std::clamp(static_cast<int>(s.width), 1, kMaxLabelSide);
    img.height = std::clamp(static_cast<int>(s.height), 1, kMaxLabelSide);
    std::vector<unsigned char> cover(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_, px);
    const int baseline = static_cast<int>(std::round(scale * static_cast<float>(ascent_)));
    // A real glyph fits in a few ems; a box far beyond that is damage and is not drawn.
    const int max_glyph_side = static_cast<int>(4 * px) + 64;
    float x = 0;
    int prev = 0;
    for (unsigned char ch : text) {
      const int glyph = tables_.glyph_for_byte[ch];
      if (prev) x += scale * static_cast<float>(kern(prev, glyph));
      int x0, y0, x1, y1;
      const float shift = x - std::floor(x);
      stbtt_GetGlyphBitmapBoxSubpixel(&info_, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      const int gx = static_cast<int>(std::floor(x)) + x0;
      const int gy = baseline + y0;
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0 && gw <= max_glyph_side && gh <= max_glyph_side && gx < img.width) {
        std::vector<unsigned char> g(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
        stbtt_MakeGlyphBitmapSubpixel(&info_, g.data(), gw, gh, gw, scale, scale, shift, 0, glyph);
        for (int yy = 0; yy < gh; ++yy) {
          for (int xx = 0; xx < gw; ++xx) {
            const int tx = gx + xx, ty = gy + yy;
            if (tx < 0 || ty < 0 || tx >= img.width || ty >= img.height) continue;
            unsigned char& dst = cover[static_cast<std::size_t>(ty) * static_cast<std::size_t>(img.width) +
                                       static_cast<std::size_t>(tx)];
            dst = std::max(
                dst, g[static_cast<std::size_t>(yy) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(xx)]);
          }
        }
      }
      int advance = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &lsb);
      x += scale * static_cast<float>(advance);
      prev = glyph;
    }
    img.rgba.resize(cover.size() * 4);
    for (std::size_t i = 0; i < cover.size(); ++i) {
      img.rgba[i * 4 + 0] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = 255;
      img.rgba[i * 4 + 3] = cover[i];
    }
    return img;
  }

  bool built_in() const override { return false; }

 private:
  static constexpr int kMaxLabelSide = 4096;

  int kern(int glyph1, int glyph2) const { return kern_advance(tables_, data_, glyph1, glyph2); }

  std::vector<unsigned char> data_;
  FontTables tables_;
  stbtt_fontinfo info_{};
  int ascent_ = 0, descent_ = 0, line_gap_ = 0;
};

// stb_easy_font only has glyphs for ' ' to '~' and indexes its table with the raw char, so
// anything else (UTF-8 bytes, tabs, newlines) would read outside it: show those as '?'.
std::string printable_ascii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c < ' ' || c > '~') c = '?';
  return s;
}

// stb_easy_font draws 12-pixel-high glyphs as quads; we scale them to the asked size.
class BuiltInFont final : public Font {
 public:
  static constexpr float kNativeHeight = 12.0f;

  Size measure(std::string_view text, float px) const override {
    std::string s = printable_ascii(text);
    const float k = px / kNativeHeight;
    return {std::ceil(static_cast<float>(stb_easy_font_width(s.data())) * k), std::ceil(px * 1.2f)};
  }

  Image render(std::string_view text, float px) const override {
    const Size sz = measure(text, px);
    Image img;
    img.width = std::max(1, static_cast<int>(sz.width));
    img.height = std::max(1, static_cast<int>(sz.height));
    img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4, 0);
    std::string s = printable_ascii(text);
    std::vector<char> buffer(s.size() * 270 + 64);
    const int quads = stb_easy_font_print(0, 0, s.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float k = px / kNativeHeight;
    struct V {
      float x, y, z;
      unsigned char c[4];
    };
    const V* v = reinterpret_cast<const V*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
      const int x0 = static_cast<int>(v[q * 4].x * k), y0 = static_cast<int>(v[q * 4].y * k);
      const int x1 = static_cast<int>(std::ceil(v[q * 4 + 2].x * k)),
                y1 = static_cast<int>(std::ceil(v[q * 4 + 2].y * k));
      for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
          unsigned char* p = &img.rgba[static_cast<std::size_t>(y * img.width + x) * 4];
          p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    return img;
  }

  bool built_in() const override { return true; }
};

}  // namespace

std::unique_ptr<Font> load_truetype_font(const std::string& path, std::string* error) {
  // Our font is 400 KB; a file far larger is not one we ship. Read in chunks up to one byte
  // past the cap: a buffer of the cap's size would be zeroed and touched on every start.
  constexpr std::size_t kMaxFontBytes = 32u << 20;
  std::string bytes;
  if (read_regular_file(path, kMaxFontBytes, &bytes, error) != ReadStatus::kOk) return nullptr;
  return load_truetype_font(std::vector<unsigned char>(bytes.begin(), bytes.end()), error);
}

std::unique_ptr<Font> load_truetype_font(std::vector<unsigned char> data, std::string* error) {
  std::optional<FontTables> tables = check_truetype(data, error);
  if (!tables) return nullptr;
  stbtt_fontinfo info{};
  if (!stbtt_InitFont(&info, data.data(), 0)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  return std::make_unique<TrueTypeFont>(std::move(data), *tables, info);
}

std::unique_ptr<Font> built_in_font() { return std::make_unique<BuiltInFont>(); }

namespace {
// Liberation Sans has Arial's metrics; it stands in for every sans face the game names.
constexpr const char* kSansFile = "LiberationSans-Regular.ttf";
}  // namespace

FontCache::FontCache(Log& log, std::string assets_dir) : log_(log), assets_dir_(std::move(assets_dir)) {}
FontCache::~FontCache() = default;

std::string FontCache::file_for(std::string_view name) {
  std::string n(name);
  n.erase(0, n.find_first_not_of(' '));
  n.erase(n.find_last_not_of(' ') + 1);
  std::string lower = n;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.size() > 4 && lower.ends_with(".ttf")) return n;
  return kSansFile;
}

std::string FontCache::path_of(const std::string& file) const {
  return assets_dir_.empty() ? file : assets_dir_ + "/" + file;
}

void FontCache::warm_up() {
  const std::string file = kSansFile;
  if (fonts_.contains(file)) return;
  std::string error;
  std::unique_ptr<Font> font = load_truetype_font(path_of(file), &error);
  if (!font) return;
  // Where code is compiled on its first run (WebAssembly in a browser), the rasteriser's
  // first line costs several times a later one.
  font->render("Time: 2:00 Hint", 30);
  fonts_.emplace(file, std::move(font));
}

Font& FontCache::get(std::string_view name) {
  // Keyed by file, so a bad file is reported once whatever name reached it.
  const std::string file = file_for(name);
  if (auto it = fonts_.find(file); it != fonts_.end()) return *it->second;
  std::string error;
  std::unique_ptr<Font> font = load_truetype_font(path_of(file), &error);
  if (!font) {
    log_format(log_, "font: cannot load \"%s\" for \"%.*s\" (%s); using the built-in face", file.c_str(),
               static_cast<int>(name.size()), name.data(), error.c_str());
    font = built_in_font();
  }
  Font& ref = *font;
  fonts_.emplace(file, std::move(font));
  return ref;
}

}  // namespace dusk
