/*
 * Converts the atlas index between text and AtlasIndex, and hands out and takes back room inside a
 * spare area. Parsing goes line by line: a line is split into words, its numbers are converted and
 * checked, and the result joins the index, so a page has to come before the frames and spares that
 * refer to it. Formatting writes the pages first for that reason. SpareAllocator stands apart from
 * both and records only the free spans of its rows.
 */
#include "engine/resources/atlas.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace dusk {

namespace {

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <typename T>
bool number(std::string_view s, T* out) {
  // The whole word must be consumed, so "12px" fails, as does a value too large for T.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Reads W numbers from `w` starting at `first` into `out`; all must be >= 0.
template <std::size_t N>
bool numbers(const std::vector<std::string_view>& w, std::size_t first, int (&out)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (!number(w[first + i], &out[i]) || out[i] < 0) return false;
  return true;
}

// Negative x and y were already refused by numbers(). A box may end exactly on the edge: on a page
// 256 wide, x 200 with width 56 fits and width 57 does not.
bool inside(const AtlasPage& p, int x, int y, int w, int h) {
  return w > 0 && h > 0 && x + w <= p.width && y + h <= p.height;
}

}  // namespace

std::optional<AtlasIndex> parse_atlas_index(std::string_view text, std::string* error) {
  AtlasIndex index;
  int line_no = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // After a last line without a newline this is one past the end, which ends the loop.
    at = end + 1;
    ++line_no;
    const auto w = words(line);
    if (w.empty() || w[0].starts_with('#')) continue;
    if (w[0] == "page" && w.size() == 4) {
      int size[2];
      if (!numbers(w, 2, size) || size[0] == 0 || size[1] == 0) return fail("bad page size");
      index.pages.push_back({std::string(w[1]), size[0], size[1]});
    } else if (w[0] == "frame" && w.size() == 8) {
      int v[5];
      AtlasFrame f;
      if (!numbers(w, 2, v) || !number(w[7], &f.file_bytes)) return fail("bad frame numbers");
      f = {v[0], v[1], v[2], v[3], v[4], f.file_bytes};
      if (f.page >= static_cast<int>(index.pages.size())) return fail("frame on an unknown page");
      if (!inside(index.pages[f.page], f.x, f.y, f.width, f.height)) return fail("frame outside its page");
      if (!index.frames.emplace(std::string(w[1]), f).second) return fail("frame named twice");
    } else if (w[0] == "spare" && w.size() == 6) {
      int v[5];
      if (!numbers(w, 1, v)) return fail("bad spare numbers");
      const AtlasSpare s{v[0], v[1], v[2], v[3], v[4]};
      if (s.page >= static_cast<int>(index.pages.size())) return fail("spare on an unknown page");
      if (!inside(index.pages[s.page], s.x, s.y, s.width, s.height)) return fail("spare outside its page");
      index.spares.push_back(s);
    } else {
      return fail("not a page, frame or spare line");
    }
  }
  if (index.pages.empty()) {
    if (error) *error = "no pages";
    return std::nullopt;
  }
  return index;
}

std::string format_atlas_index(const AtlasIndex& index) {
  std::ostringstream out;
  out << "# Images packed into pages by the asset generator; see engine/resources/atlas.h.\n";
  for (const AtlasPage& p : index.pages) out << "page " << p.file << ' ' << p.width << ' ' << p.height << '\n';
  for (const AtlasSpare& s : index.spares)
    out << "spare " << s.page << ' ' << s.x << ' ' << s.y << ' ' << s.width << ' ' << s.height << '\n';
  std::vector<std::pair<std::string, AtlasFrame>> frames(index.frames.begin(), index.frames.end());
  // The map has no fixed order; sorting by name makes equal frames give equal text.
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, f] : frames)
    out << "frame " << name << ' ' << f.page << ' ' << f.x << ' ' << f.y << ' ' << f.width << ' ' << f.height << ' '
        << f.file_bytes << '\n';
  return out.str();
}

// An area at y 100, 70 high, with rows of 32 gets rows at 100 and 132; the last 6 pixels stay
// unused. A row height of zero or less gives no rows.
SpareAllocator::SpareAllocator(int x, int y, int width, int height, int row_height) {
  for (int top = y; row_height > 0 && top + row_height <= y + height; top += row_height)
    rows_.push_back({top, row_height, {{x, width}}});
}

std::optional<SpareAllocator::Rect> SpareAllocator::allocate(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  for (Row& row : rows_) {
    if (height > row.height) continue;
    for (auto it = row.free.begin(); it != row.free.end(); ++it) {
      if (it->width < width) continue;
      // The piece comes off the left end: 30 from a span at 0 of width 100 leaves one at 30 of
      // width 70.
      const Rect r{it->x, row.y, width, height};
      it->x += width;
      it->width -= width;
      if (it->width == 0) row.free.erase(it);
      return r;
    }
  }
  return std::nullopt;
}

// Finds the row by r.y and the place by r.x, so r must be a rectangle that allocate() returned,
// given back once. With 0-30 and 50-100 free, releasing 30-50 joins both sides into 0-100.
void SpareAllocator::release(const Rect& r) {
  for (Row& row : rows_) {
    if (row.y != r.y) continue;
    auto it = std::lower_bound(row.free.begin(), row.free.end(), r.x, [](const Span& s, int x) { return s.x < x; });
    it = row.free.insert(it, {r.x, r.width});
    // Merge with the neighbours it now touches.
    if (auto next = it + 1; next != row.free.end() && it->x + it->width == next->x) {
      it->width += next->width;
      row.free.erase(next);
    }
    if (it != row.free.begin()) {
      auto prev = it - 1;
      if (prev->x + prev->width == it->x) {
        prev->width += it->width;
        row.free.erase(it);
      }
    }
    return;
  }
}

// Counts spans at full row height, so a 50 by 20 rectangle in a row of 32 lowers the total by
// 1600.
int SpareAllocator::free_pixels() const {
  int total = 0;
  for (const Row& row : rows_)
    for (const Span& s : row.free) total += s.width * row.height;
  return total;
}

}  // namespace dusk
