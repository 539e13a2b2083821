#include "assets/generator/raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dusk::assets {
namespace {

// The visible part of an icon in its own view-box units.
struct Extent {
  // Measured from the view box's top-left corner; x1 and y1 are the far edges, so x1 - x0 is the
  // full width.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleDeleter {
  // An RsvgHandle is a GObject and is released by dropping its reference.
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Takes over the error and frees it, so the caller must not use it afterwards.
std::string gerror_text(GError* e) {
  std::string s = e && e->message ? e->message : "unknown error";
  if (e) g_error_free(e);
  // librsvg's messages end in a newline and may span lines; the report is one line an icon.
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// One element of an SVG as far as its size once drawn goes: what it contains, and for a
// <use>, the id it copies.
struct SvgNode {
  std::string id, href;
  std::vector<std::size_t> children;
};

// The value of attribute `name` in a start tag's text, or empty.
std::string attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
    std::size_t p = at + name.size();
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (!starts || p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const std::size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return {};
    return std::string(tag.substr(p + 1, end - p - 1));
  }
  return {};
}

// How many elements the SVG amounts to once every <use> is replaced by what it copies, up to
// `cap` + 1: nested uses multiply (ten uses of ten uses of ... ), and librsvg would spend
// minutes drawing them. Counted once per id, so this is quick however deep they nest; a use
// that leads back to itself counts as too many.
std::size_t expanded_elements(std::string_view svg, std::size_t cap) {
  std::vector<SvgNode> nodes(1);  // 0: the document around the top element
  std::vector<std::size_t> open{0};
  for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
    if (at + 1 >= svg.size() || svg[at + 1] == '!' || svg[at + 1] == '?') continue;
    const std::size_t end = svg.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = svg.substr(at + 1, end - at - 1);
    if (tag.starts_with('/')) {
      if (open.size() > 1) open.pop_back();
      continue;
    }
    SvgNode n;
    n.id = attribute(tag, "id");
    if (tag.starts_with("use")) {
      n.href = attribute(tag, "href");
      if (n.href.empty()) n.href = attribute(tag, "xlink:href");
      if (n.href.starts_with('#')) n.href.erase(0, 1);
    }
    nodes.push_back(std::move(n));
    nodes[open.back()].children.push_back(nodes.size() - 1);
    if (!tag.ends_with('/')) open.push_back(nodes.size() - 1);
  }
  std::unordered_map<std::string, std::size_t> by_id;
  for (std::size_t i = 1; i < nodes.size(); ++i)
    if (!nodes[i].id.empty()) by_id.emplace(nodes[i].id, i);
  const std::size_t too_many = cap + 1;
  std::vector<std::optional<std::size_t>> counted(nodes.size());
  std::vector<bool> counting(nodes.size(), false);
  // Nesting (of elements or of uses) deeper than any drawing counts as too many, so the count
  // itself never runs off the stack.
  constexpr int kMaxDepth = 256;
  auto count = [&](auto&& self, std::size_t i, int depth) -> std::size_t {
    if (counted[i]) return *counted[i];
    if (counting[i] || depth > kMaxDepth) return too_many;  // a use of itself, or far too deep
    counting[i] = true;
    std::size_t total = 1;
    for (std::size_t c : nodes[i].children) total = std::min(too_many, total + self(self, c, depth + 1));
    if (!nodes[i].href.empty()) {
      if (auto it = by_id.find(nodes[i].href); it != by_id.end())
        total = std::min(too_many, total + self(self, it->second, depth + 1));
    }
    counting[i] = false;
    counted[i] = total;
    return total;
  };
  const std::size_t all = count(count, 0, 0);
  return all >= too_many ? too_many : all - 1;  // less the document around the top element
}

// Far more than any icon of the set draws (the largest has a few hundred).
constexpr std::size_t kMaxIconElements = 20000;

// Renders the SVG so that its view box covers `viewport` of a width x height ARGB32 surface.
Surface render(std::string_view name, const std::string& svg, int width, int height, const RsvgRectangle& viewport) {
  if (expanded_elements(svg, kMaxIconElements) > kMaxIconElements)
    throw IconError("icon " + std::string(name) + " expands to more than " + std::to_string(kMaxIconElements) +
                    " elements (nested <use>); not drawn");
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleDeleter> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) throw IconError("icon " + std::string(name) + " has a broken SVG: " + gerror_text(error));
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
    throw IconError("icon " + std::string(name) + " does not render: " + gerror_text(error));
  }
  cairo_surface_flush(surface.get());
  return surface;
}

// Found once per icon on a fine render (16 pixels a unit) and shared by every picture. Keyed by
// the SVG itself, so two icon sets never share an entry.
Extent visible_extent(const IconSet& icons, std::string_view name) {
  // Shared by all worker threads, hence the lock around each access.
  static std::mutex lock;
  static std::map<std::string, Extent, std::less<>> cache;
  const std::string svg = icons.svg(name);
  if (svg.empty()) throw IconError("icon " + std::string(name) + " is not in " + std::string(kIconPackage));
  {
    // Held for the lookup only, so threads can render different icons side by side. Two may
    // measure the same icon at once; both get the same result and emplace() keeps the first.
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = cache.find(svg); it != cache.end()) return it->second;
  }
  constexpr double kFine = 16;
  const double vw = icons.view_width(name), vh = icons.view_height(name);
  // A 32-unit icon is measured on 512 pixels.
  const int w = static_cast<int>(std::ceil(vw * kFine)), h = static_cast<int>(std::ceil(vh * kFine));
  const Surface s = render(name, svg, w, h, {0, 0, vw * kFine, vh * kFine});
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Alpha is the top byte of the 32-bit pixel; even the faintest trace of ink counts as
      // visible.
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) throw IconError("icon " + std::string(name) + " draws nothing");
  // The + 1 moves from the last inked pixel to its far edge: columns 32 to 479 give 2.0 to 30.0
  // units.
  const Extent e{x0 / kFine, y0 / kFine, (x1 + 1) / kFine, (y1 + 1) / kFine};
  std::lock_guard<std::mutex> hold(lock);
  cache.emplace(svg, e);
  return e;
}

}  // namespace

// Returns an empty string for a usable icon and a reason otherwise. A successful check also fills
// the cache for later drawing.
std::string check_icon(const IconSet& icons, std::string_view name) {
  if (!icons.has(name)) return "icon " + std::string(name) + " is not in " + std::string(kIconPackage);
  try {
    visible_extent(icons, name);
  } catch (const IconError& e) {
    return e.what();
  }
  return {};
}

Canvas render_icon(const IconSet& icons, std::string_view name, int width, int height) {
  const Extent e = visible_extent(icons, name);
  const double ew = e.x1 - e.x0, eh = e.y1 - e.y0;
  // The smaller ratio keeps the proportions and fits both sides. Ink from (2, 8) to (30, 24) in a
  // 56 x 56 picture gives min(2, 3.5) = 2, left = -4 and top = -4, so the ink covers columns 0 to
  // 56 and rows 12 to 44, and the empty margin falls outside.
  const double scale = std::min(width / ew, height / eh);
  const double left = (width - ew * scale) / 2 - e.x0 * scale;
  const double top = (height - eh * scale) / 2 - e.y0 * scale;
  const RsvgRectangle viewport{left, top, icons.view_width(name) * scale, icons.view_height(name) * scale};
  const Surface s = render(name, icons.svg(name), width, height, viewport);
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      // Also guards the division by alpha below.
      if (a == 0) continue;
      // cairo keeps colour premultiplied by alpha; PNG and the game want it straight.
      const auto straight = [a](unsigned c) { return static_cast<int>(std::min(255u, (c * 255 + a / 2) / a)); };
      // Adding half of alpha rounds to the nearest value: a stored 64 at alpha 128 gives (16320 +
      // 64) / 128 = 128.
      out.put(x, y,
              rgb(straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), static_cast<int>(a)));
    }
  }
  return out;
}

void draw_icon(Canvas& canvas, const IconSet& icons, std::string_view name, const Box& box, float tone, Rgba toward,
               bool flip, bool stand) {
  // A box that rounds to nothing still gets one pixel, since a zero-sized picture could not be
  // rendered.
  const int w = std::max(1, static_cast<int>(std::lround(box.width())));
  const int h = std::max(1, static_cast<int>(std::lround(box.height())));
  Canvas icon = render_icon(icons, name, w, h);
  // `tone` is the share of the icon's own colour that stays: 0.25 passes 0.75 on to the blend, and
  // 1 or more leaves the icon as it is.
  if (tone < 1.0f) icon.tone_towards(toward, 1.0f - tone);
  if (flip) icon.flip_horizontal();
  int drop = 0;
  if (stand) {
    // A wide icon is centred in its square; lower it until its lowest pixel meets the bottom.
    int lowest = -1;
    // Searches from the bottom row upwards and stops at the first row with ink.
    for (int y = 0; y < h && lowest < 0; ++y) {
      for (int x = 0; x < w; ++x) {
        if (icon.at(x, h - 1 - y).a > 0) {
          lowest = h - 1 - y;
          break;
        }
      }
    }
    // With 56 rows and ink ending in row 43, the icon drops by 12. A picture without ink stays
    // where it is.
    if (lowest >= 0) drop = h - 1 - lowest;
  }
  canvas.draw(icon, static_cast<int>(std::lround(box.x0)), static_cast<int>(std::lround(box.y0)) + drop);
}

}  // namespace dusk::assets
