// Fonts come from the asset folder and may be damaged anywhere: every file either loads and
// draws, or is refused with a reason, and nothing reads outside it (run under ASan to see).
#include "engine/resources/font.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/font_tables.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// Each call returns a fresh vector, so a test can damage its copy without touching another's.
// copy_file throws when the system font is missing, which fails the test before any font code
// runs. The temporary folder is gone on return; only the bytes remain.
std::vector<unsigned char> shipped_font() {
  TempAssets assets;
  std::filesystem::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             assets.dir() / kFontFile);
  const std::string bytes = assets.read_file(kFontFile);
  return {bytes.begin(), bytes.end()};
}

// TrueType numbers are big-endian: bytes 00 01 00 00 give 65536. There is no range check, so at +
// 3 must lie inside the vector.
std::uint32_t be32(const std::vector<unsigned char>& f, std::size_t at) {
  return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
}
// Keeps the low 16 bits of v, high byte first: 0xfff0 is stored as ff f0.
void put16(std::vector<unsigned char>& f, std::size_t at, unsigned v) {
  f[at] = static_cast<unsigned char>(v >> 8);
  f[at + 1] = static_cast<unsigned char>(v);
}
void put32(std::vector<unsigned char>& f, std::size_t at, std::uint32_t v) {
  put16(f, at, v >> 16);
  put16(f, at + 2, v & 0xffff);
}
// Offset of a table's directory record and of the table itself.
std::size_t record_of(const std::vector<unsigned char>& f, const char* tag) {
  // The table count sits at byte 4 of the 12-byte header. Records of 16 bytes follow, so the third
  // one starts at 12 + 16 * 2 = 44.
  const unsigned count = f[4] << 8 | f[5];
  for (unsigned i = 0; i < count; ++i)
    if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
  // A missing tag fails the test without stopping it, and the caller goes on with offset 0.
  ADD_FAILURE() << "no " << tag;
  return 0;
}
// A record holds tag, checksum, offset and length, four bytes each, hence the 8. The offset counts
// from the start of the file, so the result indexes f directly.
std::size_t table_of(const std::vector<unsigned char>& f, const char* tag) { return be32(f, record_of(f, tag) + 8); }

// A face that loaded must measure and draw text without reading outside its file.
void draw_some_text(const Font& font) {
  // The second text has kerned pairs. The third has bytes above 127 and a control byte, so lookups
  // outside printable ASCII run too.
  for (const char* text : {"Case 1", "AVAWAY To.", "\xe9\xff\x01 ~"}) {
    const Size s = font.measure(text, 30);
    const Image img = font.render(text, 30);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(img.width) * img.height * 4);
    EXPECT_GE(s.width, 0);
  }
}

TEST(FontTables, CharactersAndKerningAreTheRasterisersOwn) {
  const std::vector<unsigned char> font = shipped_font();
  std::string error;
  const auto tables = check_truetype(font, &error);
  ASSERT_TRUE(tables) << error;
  stbtt_fontinfo info{};
  // info keeps a pointer into the vector, so font must outlive every stbtt call below.
  ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
  // All 256 bytes are compared, including those the font has no character for, where stb_truetype
  // answers glyph 0.
  for (int cp = 0; cp < 256; ++cp) EXPECT_EQ(tables->glyph_for_byte[cp], stbtt_FindGlyphIndex(&info, cp)) << cp;
  int kerned = 0;
  for (int a = ' '; a <= '~'; ++a) {
    for (int b = ' '; b <= '~'; ++b) {
      const int ga = tables->glyph_for_byte[a], gb = tables->glyph_for_byte[b];
      const int k = kern_advance(*tables, font, ga, gb);
      // ASSERT stops at the first wrong pair; EXPECT could print up to 95 * 95 = 9025 failures.
      ASSERT_EQ(k, stbtt_GetGlyphKernAdvance(&info, ga, gb)) << char(a) << char(b);
      kerned += k != 0;
    }
  }
  EXPECT_GT(kerned, 50);  // "AV", "To", ...: the pairs are really looked up
}

TEST(FontTables, DamageWhereTheRasteriserReadsIsRefusedWithAReason) {
  const std::vector<unsigned char> good = shipped_font();
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"cut to 2 KB", [](auto& f) { f.resize(2048); }, "outside the file"},
      {"cut to half", [](auto& f) { f.resize(f.size() / 2); }, "outside the file"},
      {"only the header", [](auto& f) { f.resize(12); }, "directory cut short"},
      {"a table past the end", [](auto& f) { put32(f, record_of(f, "cmap") + 8, 0xfffffff0u); }, "'cmap'"},
      {"PostScript outlines", [](auto& f) { std::memcpy(f.data(), "OTTO", 4); }, "CFF"},
      {"more glyphs than locations", [](auto& f) { put16(f, table_of(f, "maxp") + 4, 0xffff); }, "table cut short"},
      {"no horizontal metrics", [](auto& f) { put16(f, table_of(f, "hhea") + 34, 0); }, "metrics count"},
      {"zero units per em", [](auto& f) { put16(f, table_of(f, "head") + 18, 0); }, "units per em"},
      {"a glyph past the glyf table",
       [](auto& f) {
         const std::size_t loca = table_of(f, "loca");  // the shipped font has long offsets
         // Entry 5 is both the end of glyph 4 and the start of glyph 5, so one write spoils the
         // bounds of two glyphs.
         put32(f, loca + 4 * 5, 0x7fffffff);
       },
       "lies outside the 'glyf' table"},
      {"glyph points past the glyph",
       [](auto& f) {
         // Glyph 36 is 'A': a simple glyph; claim a huge last point.
         const std::size_t glyf = table_of(f, "glyf"), loca = table_of(f, "loca");
         const std::size_t a = glyf + be32(f, loca + 4 * 36);
         const unsigned contours = f[a] << 8 | f[a + 1];
         // The glyph header takes 10 bytes, then comes one 16-bit end point per contour. With two
         // contours the last is at a + 12. The point count is that value plus one, so 0xfff0
         // claims 65521 points.
         put16(f, a + 10 + 2 * (contours - 1), 0xfff0);
       },
       "glyph 36"},
      {"a glyph made of itself",
       [](auto& f) {
         const std::size_t glyf = table_of(f, "glyf"), loca = table_of(f, "loca");
         const std::size_t a = glyf + be32(f, loca + 4 * 36);
         // Read as a signed number this is -1 contours, and a negative count marks a composite
         // glyph.
         put16(f, a, 0xffff);     // composite
         put16(f, a + 10, 0x02);  // one component, placed by x/y bytes
         put16(f, a + 12, 36);    // ... which is itself
       },
       "cycle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the undamaged bytes, so its reason comes from its own damage alone.
    std::vector<unsigned char> f = good;
    c.damage(f);
    std::string error;
    EXPECT_EQ(load_truetype_font(f, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(FontTables, RandomBitFlipsNeverReadOutsideTheFile) {
  const std::vector<unsigned char> good = shipped_font();
  // The seed is fixed and the standard defines mt19937's output exactly. Taking remainders instead
  // of using a distribution, whose results differ between libraries, keeps the flips repeatable.
  std::mt19937 rng(20261224);
  int loaded = 0, refused = 0;
  for (int run = 0; run < 1500; ++run) {
    std::vector<unsigned char> f = good;
    // Half the runs aim at the directory and the small tables, where one bit does most harm.
    const std::size_t span = run % 2 ? f.size() : 12000;
    const int flips = 1 + static_cast<int>(rng() % 8);
    // Two flips can hit the same bit and cancel out, so a run may leave the file as it was; such a
    // run counts as loaded.
    for (int i = 0; i < flips; ++i) f[rng() % span] ^= static_cast<unsigned char>(1u << (rng() % 8));
    std::string error;
    if (auto font = load_truetype_font(f, &error)) {
      ++loaded;
      // Damage that passes the load checks must also survive measuring and rendering.
      draw_some_text(*font);
    } else {
      ++refused;
      EXPECT_FALSE(error.empty());
    }
  }
  RecordProperty("loaded", loaded);
  RecordProperty("refused", refused);
  // Both sides must be exercised for the run to show anything.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

TEST(FontCacheFallback, ADamagedShippedFontLogsOnceAndLabelsUseTheBuiltInFace) {
  const std::vector<unsigned char> good = shipped_font();
  for (std::size_t keep : {std::size_t{2048}, good.size() / 2}) {
    World w;
    // Replaces the good font in the world's folder before the cache below is made, so that cache
    // can only find the damaged one.
    w.assets.write_file(kFontFile, std::string_view(reinterpret_cast<const char*>(good.data()), keep));
    FontCache cache(w.log, w.assets.dir().string());
    const Font& font = cache.get(" Arial");
    EXPECT_TRUE(font.built_in());
    // The same face asked for without the leading blank must not add a second log line.
    cache.get("Arial");
    ASSERT_EQ(w.log.lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The line quotes the name as first asked for, blank
    // included; the reason after the bracket is left open.
    EXPECT_EQ(w.log.lines[0].rfind("font: cannot load \"LiberationSans-Regular.ttf\" for \" Arial\" (", 0), 0u)
        << w.log.lines[0];
    EXPECT_GT(font.measure("Play", 30).width, 0);
  }
}

TEST(FontCacheWarmUp, TheSansFaceIsLoadedOnceAndLaterScreensReadNoFile) {
  World w;
  FontCache cache(w.log, w.assets.dir().string());
  cache.warm_up();
  // Gone from the folder now: whatever the screens ask for must be the face already held.
  w.assets.remove(kFontFile);
  const Font& font = cache.get(" Arial");
  EXPECT_FALSE(font.built_in());
  EXPECT_EQ(&cache.get("Arial"), &font);
  EXPECT_GT(font.render("Hint", 36).width, 1);
  EXPECT_TRUE(w.log.lines.empty());
  cache.warm_up();  // a second warm-up changes nothing
  EXPECT_EQ(&cache.get(" Arial"), &font);
}

// A face that cannot be loaded is reported where a screen first asks for it, as without the
// warm-up, and is not held: a file that arrives in between is read then.
TEST(FontCacheWarmUp, AFaceThatCannotLoadIsLeftToTheFirstScreen) {
  const std::vector<unsigned char> good = shipped_font();
  const std::string damaged(reinterpret_cast<const char*>(good.data()), 2048);
  const std::string whole(reinterpret_cast<const char*>(good.data()), good.size());
  struct Case {
    const char* what;
    const std::string* at_warm_up;  // null: no file
    const std::string* at_first_screen;
    bool built_in;
  };
  const Case cases[] = {
      {"missing", nullptr, nullptr, true},
      {"damaged", &damaged, &damaged, true},
      {"arrives after the warm-up", nullptr, &whole, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    auto put = [&](const std::string* bytes) {
      if (bytes) {
        w.assets.write_file(kFontFile, *bytes);
      } else {
        w.assets.remove(kFontFile);
      }
    };
    put(c.at_warm_up);
    FontCache cache(w.log, w.assets.dir().string());
    cache.warm_up();
    EXPECT_TRUE(w.log.lines.empty());
    put(c.at_first_screen);
    EXPECT_EQ(cache.get(" Arial").built_in(), c.built_in);
    if (c.built_in) {
      ASSERT_EQ(w.log.lines.size(), 1u);
      EXPECT_EQ(w.log.lines[0].rfind("font: cannot load \"LiberationSans-Regular.ttf\" for \" Arial\" (", 0), 0u)
          << w.log.lines[0];
    } else {
      EXPECT_TRUE(w.log.lines.empty());
    }
  }
}

}  // namespace
}  // namespace dusk::test
