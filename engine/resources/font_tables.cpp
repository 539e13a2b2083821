/*
 * Checks a TrueType file before stb_truetype reads it, and looks up kerning in it afterwards.
 * check_truetype() goes from the table directory to the header tables, then through each glyph's
 * outline, the nesting of composites and the character map, and stops at the first fault with a
 * reason. What it learns goes into FontTables: counts, a glyph for each byte value, and where the
 * kerning tables lie. kern_advance() later uses those offsets on the same font bytes. Kerning
 * tables are checked only for lying inside the file, so their lookups rely on the bounded reads of
 * Bytes.
 */
#include "engine/resources/font_tables.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace dusk {

namespace {

// A window on the font's bytes. Reads past its end give 0, so a lookup in a damaged table
// can only find nothing; validation asks has() before it trusts a range.
class Bytes {
 public:
  Bytes() = default;
  // A range that does not fit leaves the window empty. Comparing with what remains after the
  // offset avoids a sum that could wrap.
  Bytes(std::span<const std::uint8_t> font, std::uint64_t offset, std::uint64_t length) {
    if (offset <= font.size() && length <= font.size() - offset) data_ = font.subspan(offset, length);
  }
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint64_t size() const { return data_.size(); }
  bool has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= data_.size() && count <= data_.size() - offset;
  }
  // The new window runs to the end of this one, not to the end of the subtable that starts there,
  // so a subtable's own length has to be checked separately.
  Bytes from(std::uint64_t offset) const { return offset <= data_.size() ? Bytes(data_.subspan(offset)) : Bytes(); }
  std::uint8_t u8(std::uint64_t o) const { return has(o, 1) ? data_[o] : 0; }
  // Font numbers are big-endian. A number only partly inside the window reads as 0, not as its
  // first byte.
  std::uint16_t u16(std::uint64_t o) const {
    return has(o, 2) ? static_cast<std::uint16_t>(data_[o] << 8 | data_[o + 1]) : 0;
  }
  std::int16_t s16(std::uint64_t o) const { return static_cast<std::int16_t>(u16(o)); }
  std::uint32_t u32(std::uint64_t o) const {
    return has(o, 4) ? static_cast<std::uint32_t>(data_[o]) << 24 | static_cast<std::uint32_t>(data_[o + 1]) << 16 |
                           static_cast<std::uint32_t>(data_[o + 2]) << 8 | data_[o + 3]
                     : 0;
  }

 private:
  std::span<const std::uint8_t> data_;
};

// Components may nest, but never this deep in a real font; a cycle would recurse forever.
constexpr int kMaxCompositeDepth = 8;
// Points of one glyph with its components expanded; stb_truetype allocates for all of them.
constexpr std::uint64_t kMaxGlyphPoints = 1 << 16;

// Makes a tag printable for an error message: 0x636D6170 gives "cmap", and bytes outside printable
// ASCII become '?'.
std::string tag_text(std::uint32_t tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((tag >> shift) & 0xff);
    s += (c >= ' ' && c <= '~') ? c : '?';
  }
  return s;
}

// Needs at least four characters; the callers pass four-letter literals.
std::uint32_t tag_of(std::string_view t) {
  return static_cast<std::uint32_t>(t[0]) << 24 | static_cast<std::uint32_t>(t[1]) << 16 |
         static_cast<std::uint32_t>(t[2]) << 8 | static_cast<std::uint32_t>(t[3]);
}

// Filled by check_glyph() for every glyph first, then read by check_nesting(), which follows the
// parts.
struct Glyph {
  Bytes data;                        // empty for a glyph without outline
  std::vector<std::uint16_t> parts;  // components of a composite
  // Stays 0 for a composite, whose total comes from its parts.
  std::uint64_t points = 0;          // of a simple glyph
};

// One glyph's outline, as stb_truetype will walk it. Empty string: sound.
std::string check_glyph(int index, Bytes g, int num_glyphs, Glyph* out) {
  out->data = g;
  // Glyphs such as the space commonly have no outline data at all.
  if (g.size() == 0) return {};
  char buf[160];
  auto fail = [&](const char* what) {
    std::snprintf(buf, sizeof buf, "glyph %d: %s", index, what);
    return std::string(buf);
  };
  if (!g.has(0, 10)) return fail("header cut short");
  const int contours = g.s16(0);
  // A positive count is a simple outline, zero has nothing to draw, and a negative one marks a
  // composite.
  if (contours > 0) {
    const std::uint64_t ends = 10;
    // The 2 extra bytes are the instruction length that follows the contour ends.
    if (!g.has(ends, 2ull * contours + 2)) return fail("contour ends cut short");
    int previous = -1;
    for (int c = 0; c < contours; ++c) {
      const int end = g.u16(ends + 2ull * c);
      // Each end is the index of a contour's last point, so the ends must rise strictly. Starting
      // from -1 lets the first contour end at point 0.
      if (end <= previous) return fail("contour ends out of order");
      previous = end;
    }
    // The last end fixes the point count: ends 3 and 7 mean 8 points.
    const std::uint64_t n = static_cast<std::uint64_t>(previous) + 1;
    std::uint64_t p = ends + 2ull * contours;
    // This may step past the window; the has() calls below then refuse the glyph.
    p += 2 + g.u16(p);  // instructions
    std::uint64_t xy = 0;
    int repeat = 0;
    std::uint8_t flags = 0;
    // Flags are run-length coded: with bit 8 set, the next byte says how many further points share
    // the flag, so a count of 3 covers 4 points. Each point still adds its own coordinate bytes.
    for (std::uint64_t i = 0; i < n; ++i) {
      if (repeat == 0) {
        if (!g.has(p, 1)) return fail("flags cut short");
        flags = g.u8(p++);
        if (flags & 8) {
          if (!g.has(p, 1)) return fail("flags cut short");
          repeat = g.u8(p++);
        }
      } else {
        --repeat;
      }
      // An x takes 1 byte with bit 2, none with only bit 16 (same as the previous x), and
      // otherwise 2; y uses bits 4 and 32 likewise. Flags 0x12 give 1 byte of x and 2 of y, 3 in
      // all.
      xy += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
      xy += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
    }
    // All x bytes are followed by all y bytes, so one check of the sum covers both.
    if (!g.has(p, xy)) return fail("coordinates cut short");
    out->points = n;
    return {};
  }
  if (contours == 0) return {};
  std::uint64_t p = 10;
  for (bool more = true; more;) {
    if (!g.has(p, 4)) return fail("component cut short");
    const std::uint16_t flags = g.u16(p);
    const std::uint16_t part = g.u16(p + 2);
    p += 4;
    // Components placed by matching points are not drawn by stb_truetype (it asserts).
    if (!(flags & 2)) return fail("component placed by point numbers");
    // Bit 1 makes the two offsets words instead of bytes. Then comes a single scale (2 bytes),
    // separate x and y scales (4) or a 2 by 2 matrix (8). Flags 0x43 give 4 + 4 = 8 bytes.
    std::uint64_t extra = (flags & 1) ? 4 : 2;
    extra += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    if (!g.has(p, extra)) return fail("component cut short");
    p += extra;
    // check_nesting() indexes its vectors with this number without a further test.
    if (part >= num_glyphs) return fail("component names a glyph the font lacks");
    out->parts.push_back(part);
    more = (flags & 0x20) != 0;
  }
  return {};
}

// Expanded point count of glyph g, or an error for a cycle, deep nesting or too many points.
std::string check_nesting(std::vector<Glyph>& glyphs, std::vector<std::uint64_t>& expanded,
                          std::vector<std::uint8_t>& state, int g, int depth) {
  // State 0 is untouched, 1 is being expanded and 2 is finished. A finished glyph keeps its total,
  // so a part shared by many composites is expanded once.
  if (state[g] == 2) return {};
  // Meeting state 1 again means the glyph was reached through its own parts.
  if (state[g] == 1 || depth > kMaxCompositeDepth) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "glyph %d: components nest too deep or in a cycle", g);
    return buf;
  }
  state[g] = 1;
  std::uint64_t total = glyphs[g].points;
  for (std::uint16_t part : glyphs[g].parts) {
    if (auto e = check_nesting(glyphs, expanded, state, part, depth + 1); !e.empty()) return e;
    // A part used twice counts twice. Testing after each addition stops the sum soon after it
    // passes the limit.
    total += expanded[part];
    if (total > kMaxGlyphPoints) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "glyph %d: over %llu points", g, static_cast<unsigned long long>(kMaxGlyphPoints));
      return buf;
    }
  }
  expanded[g] = total;
  state[g] = 2;
  return {};
}

// The character map subtable stb_truetype would pick: the last Unicode one.
int cmap_lookup(Bytes sub, std::uint32_t cp) {
  switch (sub.u16(0)) {
    case 0: {
      // The stored length includes the 6-byte header, so a length of 262 covers characters 0 to
      // 255.
      const std::uint32_t bytes = sub.u16(2);
      return cp + 6 < bytes ? sub.u8(6 + cp) : 0;
    }
    case 6: {
      // One dense run of characters: with first 32 and count 95, character 65 is entry 33, at
      // offset 10 + 66 = 76.
      const std::uint32_t first = sub.u16(6), count = sub.u16(8);
      return cp >= first && cp < first + count ? sub.u16(10 + 2ull * (cp - first)) : 0;
    }
    case 4: {
      // The field holds twice the segment count. Four arrays follow: ends at 14, then after 2
      // padding bytes starts, deltas and range offsets, each 2 bytes per segment. The scan stops
      // at the first segment whose end is not below the character.
      const std::uint64_t segs = sub.u16(6) / 2;
      std::uint64_t item = 0;
      while (item < segs && sub.u16(14 + 2 * item) < cp) ++item;
      if (item == segs) return 0;
      const std::uint32_t start = sub.u16(16 + 2 * segs + 2 * item);
      if (cp < start) return 0;
      const std::uint64_t range_at = 16 + 6 * segs + 2 * item;
      const std::uint16_t range = sub.u16(range_at);
      // The sum wraps at 16 bits by design of the format: character 65 with delta -29 gives glyph
      // 36.
      if (range == 0) return static_cast<std::uint16_t>(cp + sub.s16(16 + 4 * segs + 2 * item));
      // The range offset counts from the place where it is itself stored.
      return sub.u16(range_at + range + 2ull * (cp - start));
    }
    case 12:
    case 13: {
      // Groups of 12 bytes (first, last, glyph) sorted by character. For a group 65-90 with glyph
      // 36, character 67 gives 38 in format 12, where glyphs count up, and 36 in format 13, where
      // the group shares one glyph.
      std::uint64_t low = 0, high = sub.u32(12);
      while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        const std::uint32_t first = sub.u32(16 + 12 * mid), last = sub.u32(20 + 12 * mid);
        if (cp < first) {
          high = mid;
        } else if (cp > last) {
          low = mid + 1;
        } else {
          const std::uint64_t glyph = sub.u32(24 + 12 * mid);
          const std::uint64_t g = sub.u16(0) == 12 ? glyph + cp - first : glyph;
          // Glyph numbers have 16 bits; a larger result counts as not found.
          return g > 0xffff ? 0 : static_cast<int>(g);
        }
      }
      return 0;
    }
  }
  return 0;
}

std::string check_cmap(Bytes cmap, FontTables* t) {
  if (!cmap.has(0, 4)) return "character map cut short";
  const std::uint64_t records = cmap.u16(2);
  if (!cmap.has(4, 8 * records)) return "character map records cut short";
  std::uint64_t chosen = 0;
  bool found = false;
  for (std::uint64_t i = 0; i < records; ++i) {
    const std::uint64_t r = 4 + 8 * i;
    const int platform = cmap.u16(r), encoding = cmap.u16(r + 2);
    // The loop runs on after a match, so a later matching record replaces an earlier one.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      chosen = cmap.u32(r + 4);
      found = true;
    }
  }
  if (!found) return "no Unicode character map";
  Bytes sub = cmap.from(chosen);
  if (!sub.has(0, 4)) return "character map subtable outside its table";
  const int format = sub.u16(0);
  switch (format) {
    case 0:
      if (!sub.has(0, 6)) return "character map cut short";
      break;
    case 6:
      if (!sub.has(0, 10) || !sub.has(10, 2ull * sub.u16(8))) return "character map cut short";
      break;
    case 4:
      // Four arrays of 2 bytes per segment plus the padding: 3 segments need 26 bytes after offset
      // 14. The glyph array behind them is not covered here; cmap_lookup() reads 0 past the
      // window.
      if (!sub.has(0, 14) || !sub.has(14, 8ull * (sub.u16(6) / 2) + 2)) return "character map cut short";
      break;
    case 12:
    case 13:
      if (!sub.has(0, 16) || !sub.has(16, 12ull * sub.u32(12))) return "character map cut short";
      break;
    default:
      return "character map format " + std::to_string(format) + " is not supported";
  }
  // TrueTypeFont looks text up byte by byte, so 256 entries cover every input.
  for (std::uint32_t cp = 0; cp < 256; ++cp) {
    const int g = cmap_lookup(sub, cp);
    // A number the font lacks becomes glyph 0, which keeps measuring and drawing to glyphs that
    // were checked.
    t->glyph_for_byte[cp] = static_cast<std::uint16_t>(g < t->num_glyphs ? g : 0);
  }
  return {};
}

// Coverage and class tables of format 2 share one layout: a count, then sorted records of
// (first glyph, last glyph, value). The offset of the record holding `glyph`, or 0.
std::uint64_t range_record(Bytes table, int glyph) {
  // With a count of 0, r starts at -1 and the search ends at once. Records begin at offset 4, so 0
  // is free to mean none.
  int l = 0, r = table.u16(2) - 1;
  while (l <= r) {
    const int m = (l + r) / 2;
    const std::uint64_t rec = 4 + 6ull * m;
    if (glyph < table.u16(rec)) {
      r = m - 1;
    } else if (glyph > table.u16(rec + 2)) {
      l = m + 1;
    } else {
      return rec;
    }
  }
  return 0;
}

// Gives the glyph's position in the coverage order, which selects its entry in the subtable, or -1
// when it is not covered.
int coverage_index(Bytes table, int glyph) {
  switch (table.u16(0)) {
    case 1: {
      int l = 0, r = table.u16(2) - 1;
      while (l <= r) {
        const int m = (l + r) / 2;
        const int id = table.u16(4 + 2ull * m);
        if (glyph < id) {
          r = m - 1;
        } else if (glyph > id) {
          l = m + 1;
        } else {
          return m;
        }
      }
      return -1;
    }
    case 2: {
      const std::uint64_t rec = range_record(table, glyph);
      // The record's value is the index of its first glyph: for glyphs 10-14 with value 5, glyph
      // 12 has index 7.
      return rec != 0 ? table.u16(rec + 4) + glyph - table.u16(rec) : -1;
    }
  }
  return -1;
}

// A glyph that is not listed belongs to class 0. An unknown table format gives -1, which
// gpos_advance() turns into no adjustment.
int glyph_class(Bytes table, int glyph) {
  switch (table.u16(0)) {
    case 1: {
      const int first = table.u16(2), count = table.u16(4);
      return glyph >= first && glyph < first + count ? table.u16(6 + 2ull * (glyph - first)) : 0;
    }
    case 2: {
      const std::uint64_t rec = range_record(table, glyph);
      return rec != 0 ? table.u16(rec + 4) : 0;
    }
  }
  return -1;
}

// Pair adjustments that move the first glyph's advance (value format 4, nothing on the second).
int gpos_advance(Bytes gpos, int g1, int g2) {
  // Only version 1.0 of the table is read; anything else means no kerning.
  if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return 0;
  const Bytes lookups = gpos.from(gpos.u16(8));
  const int lookup_count = lookups.u16(0);
  for (int i = 0; i < lookup_count; ++i) {
    const Bytes lookup = lookups.from(lookups.u16(2 + 2ull * i));
    // Type 2 is pair adjustment; lookups of other types are passed over.
    if (lookup.u16(0) != 2) continue;
    const int subtables = lookup.u16(4);
    for (int s = 0; s < subtables; ++s) {
      // Each offset counts from the start of the table that holds it, so the windows are nested
      // the same way.
      const Bytes table = lookup.from(lookup.u16(6 + 2ull * s));
      const int coverage = coverage_index(table.from(table.u16(2)), g1);
      // A subtable that does not cover the first glyph leaves the search to the next one, while a
      // covering one with other value formats ends it with 0.
      if (coverage < 0) continue;
      if (table.u16(4) != 4 || table.u16(6) != 0) return 0;
      // Format 1 keeps, for each covered first glyph, a list of second glyphs and advances sorted
      // by glyph. When the second glyph is missing, the search moves on to the next subtable.
      if (table.u16(0) == 1) {
        if (coverage >= table.u16(8)) return 0;
        const Bytes pairs = table.from(table.u16(10 + 2ull * coverage));
        int l = 0, r = pairs.u16(0) - 1;
        while (l <= r) {
          const int m = (l + r) / 2;
          const int second = pairs.u16(2 + 4ull * m);
          if (g2 < second) {
            r = m - 1;
          } else if (g2 > second) {
            l = m + 1;
          } else {
            return pairs.s16(4 + 4ull * m);
          }
        }
      } else if (table.u16(0) == 2) {
        // Format 2 is a matrix with a row per first class and a column per second class. Once the
        // first glyph is covered, its cell is the answer even when it is 0.
        const int c1 = glyph_class(table.from(table.u16(8)), g1);
        const int c2 = glyph_class(table.from(table.u16(10)), g2);
        const int count1 = table.u16(12), count2 = table.u16(14);
        if (c1 < 0 || c1 >= count1 || c2 < 0 || c2 >= count2) return 0;
        // With 5 second classes, classes 2 and 3 select cell 2 * 5 + 3 = 13, at offset 16 + 26 =
        // 42.
        return table.s16(16 + 2ull * (static_cast<std::uint64_t>(c1) * count2 + c2));
      } else {
        return 0;
      }
    }
  }
  return 0;
}

int kern_table_advance(Bytes kern, int g1, int g2) {
  // Only the first subtable is used, and only when its coverage word marks plain horizontal pairs
  // in format 0.
  if (kern.u16(2) < 1 || kern.u16(8) != 1) return 0;
  // Pairs are sorted by first, then second glyph, so both join into one key: glyphs 36 and 57 give
  // 0x00240039.
  const std::uint32_t needle = static_cast<std::uint32_t>(g1) << 16 | static_cast<std::uint32_t>(g2);
  int l = 0, r = kern.u16(10) - 1;
  while (l <= r) {
    const int m = (l + r) / 2;
    const std::uint32_t straw = kern.u32(18 + 6ull * m);
    if (needle < straw) {
      r = m - 1;
    } else if (needle > straw) {
      l = m + 1;
    } else {
      return kern.s16(22 + 6ull * m);
    }
  }
  return 0;
}

}  // namespace

// Returns nothing on the first failure, with the reason in error unless that is null. The result
// holds offsets, not bytes, so the caller has to keep the font data for kern_advance().
std::optional<FontTables> check_truetype(std::span<const std::uint8_t> font, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<FontTables> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const Bytes file(font);
  if (!file.has(0, 12)) return fail("file too short for a font");
  const std::uint32_t version = file.u32(0);
  if (version == tag_of("OTTO")) return fail("PostScript (CFF) outlines are not supported");
  if (version == tag_of("ttcf")) return fail("font collections are not supported");
  if (version != 0x00010000 && version != tag_of("true")) return fail("not a TrueType font");
  const std::uint64_t count = file.u16(4);
  if (count == 0 || !file.has(12, 16 * count)) return fail("table directory cut short");

  // Every table must lie inside the file; the first of a tag is the one stb_truetype uses.
  struct Found {
    const char* tag;
    Bytes bytes;
    std::uint32_t offset = 0, length = 0;
    bool present = false;
  };
  // The order matters: the code below picks tables by index, the first seven are required, and
  // GPOS and kern at 7 and 8 are optional.
  Found tables[] = {{"cmap", {}}, {"head", {}}, {"hhea", {}}, {"hmtx", {}}, {"loca", {}},
                    {"glyf", {}}, {"maxp", {}}, {"GPOS", {}}, {"kern", {}}};
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t rec = 12 + 16 * i;
    const std::uint32_t tag = file.u32(rec), offset = file.u32(rec + 8), length = file.u32(rec + 12);
    // This applies to every directory entry, including tags that are not used here.
    if (!file.has(offset, length)) return fail("table '" + tag_text(tag) + "' lies outside the file");
    for (Found& f : tables) {
      if (!f.present && tag == tag_of(f.tag)) {
        f = {f.tag, Bytes(font, offset, length), offset, length, true};
      }
    }
  }
  for (int i = 0; i < 7; ++i)
    if (!tables[i].present) return fail(std::string("no '") + tables[i].tag + "' table");
  const Bytes cmap = tables[0].bytes, head = tables[1].bytes, hhea = tables[2].bytes, hmtx = tables[3].bytes,
              loca = tables[4].bytes, glyf = tables[5].bytes, maxp = tables[6].bytes;

  FontTables t;
  if (!head.has(0, 54)) return fail("'head' table cut short");
  // Scaling to pixels divides by this value, so it must not be zero.
  t.units_per_em = head.u16(18);
  if (t.units_per_em < 16 || t.units_per_em > 16384) return fail("units per em outside 16-16384");
  const int loca_format = head.s16(50);
  if (loca_format != 0 && loca_format != 1) return fail("unknown glyph location format");
  if (!maxp.has(0, 6)) return fail("'maxp' table cut short");
  t.num_glyphs = maxp.u16(4);
  if (t.num_glyphs == 0) return fail("no glyphs");

  if (!hhea.has(0, 36)) return fail("'hhea' table cut short");
  // The same sum TrueTypeFont::measure() uses for the line height. The descent is normally
  // negative: 900 - (-200) + 50 = 1150.
  const int line = hhea.s16(4) - hhea.s16(6) + hhea.s16(8);
  if (line <= 0 || line > 4 * t.units_per_em) return fail("line height outside the em square's bounds");
  const std::uint64_t long_metrics = hhea.u16(34);
  if (long_metrics == 0 || long_metrics > static_cast<std::uint64_t>(t.num_glyphs))
    return fail("horizontal metrics count outside 1 to the glyph count");
  // The first glyphs have an advance and a bearing, 4 bytes; the rest have only a bearing and
  // share the last advance. For 100 glyphs with 90 long entries that is 360 + 20 = 380 bytes.
  if (!hmtx.has(0, 4 * long_metrics + 2 * (t.num_glyphs - long_metrics))) return fail("'hmtx' table cut short");

  const std::uint64_t entry = loca_format == 0 ? 2 : 4;
  // One entry more than there are glyphs, because a glyph ends where the next one starts.
  if (!loca.has(0, entry * (static_cast<std::uint64_t>(t.num_glyphs) + 1))) return fail("'loca' table cut short");
  auto location = [&](int g) -> std::uint64_t {
    // The short format stores half the offset: 50 means byte 100.
    return loca_format == 0 ? 2ull * loca.u16(2ull * g) : loca.u32(4ull * g);
  };
  std::vector<Glyph> glyphs(static_cast<std::size_t>(t.num_glyphs));
  for (int g = 0; g < t.num_glyphs; ++g) {
    const std::uint64_t start = location(g), end = location(g + 1);
    if (start > end || end > glyf.size()) {
      return fail("glyph " + std::to_string(g) + " lies outside the 'glyf' table");
    }
    const Bytes data(font, tables[5].offset + start, end - start);
    if (auto e = check_glyph(g, data, t.num_glyphs, &glyphs[static_cast<std::size_t>(g)]); !e.empty()) return fail(e);
  }
  // Nesting needs a second pass, since a composite may name a glyph with a higher number, whose
  // parts are known only after the loop above.
  std::vector<std::uint64_t> expanded(glyphs.size());
  std::vector<std::uint8_t> state(glyphs.size());
  for (int g = 0; g < t.num_glyphs; ++g)
    if (auto e = check_nesting(glyphs, expanded, state, g, 0); !e.empty()) return fail(e);

  // Has to come after num_glyphs is set, which check_cmap() compares against.
  if (auto e = check_cmap(cmap, &t); !e.empty()) return fail(e);
  if (tables[7].present) {
    t.gpos = tables[7].offset;
    t.gpos_length = tables[7].length;
  }
  if (tables[8].present) {
    t.kern = tables[8].offset;
    t.kern_length = tables[8].length;
  }
  return t;
}

// The result is in font units, which the caller scales. A zero offset counts as no table. When
// GPOS is present it alone decides: a pair it lacks gives 0 and the kern table is not asked.
int kern_advance(const FontTables& t, std::span<const std::uint8_t> font, int glyph1, int glyph2) {
  if (t.gpos) return gpos_advance(Bytes(font, t.gpos, t.gpos_length), glyph1, glyph2);
  if (t.kern) return kern_table_advance(Bytes(font, t.kern, t.kern_length), glyph1, glyph2);
  return 0;
}

}  // namespace dusk
