// The engine's PNG path: the same pixels as stb_image gives for every colour type, bit depth
// and filter, and for the whole shipped set; and damaged files that stb_image alone would draw
// (bad checksums, a cut-off stream, chunks out of order) refused with a reason in the log.
#include "engine/resources/png.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/image.h"
#include "engine/resources/texture_cache.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bit by bit, as the format defines them: what the engine's fast versions must agree with.
std::uint32_t reference_crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = ~0u;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::uint32_t reference_adler(const std::uint8_t* p, std::size_t n) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    a = (a + p[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void put_chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, reference_crc(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks, so tests can cut and count its bytes exactly.
Bytes zlib_stored(const Bytes& raw) {
  Bytes z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  put32(z, reference_adler(raw.data(), raw.size()));
  return z;
}

struct PngShape {
  std::uint32_t width, height;
  int depth, color;
  bool interlaced = false;
};

Bytes header(const PngShape& s) {
  Bytes h;
  put32(h, s.width);
  put32(h, s.height);
  h.insert(h.end(), {static_cast<std::uint8_t>(s.depth), static_cast<std::uint8_t>(s.color), 0, 0,
                     static_cast<std::uint8_t>(s.interlaced)});
  return h;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Any bytes are a valid image once each row starts with a filter type: random rows with every
// filter reach every path of the rebuilding.
Bytes random_rows(const PngShape& s, std::mt19937& rng) {
  PngLayout l;
  l.width = s.width;
  l.height = s.height;
  l.bit_depth = s.depth;
  l.color_type = s.color;
  l.interlaced = s.interlaced;
  Bytes raw;
  for (const PngPass& p : png_passes(l)) {
    for (std::uint32_t r = 0; r < p.height && p.width > 0; ++r) {
      raw.push_back(static_cast<std::uint8_t>(rng() % 5));
      for (std::uint64_t i = 0; i < png_row_bytes(l, p.width); ++i) raw.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  EXPECT_EQ(raw.size(), png_inflated_size(l));
  return raw;
}

std::optional<Image> decode(const Bytes& png, std::string* error = nullptr) {
  return decode_image_memory(png.data(), png.size(), ImageLimits{}, error);
}

// stb_image's own decode of the same file, as RGBA8.
std::optional<Image> decode_with_stb(const Bytes& png) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  if (!px) return std::nullopt;
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(px);
  return img;
}

TEST(PngChecksums, AgreeWithTheirDefinitionsAcrossBlockEdges) {
  std::mt19937 rng(7);
  Bytes data(200'000);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  Bytes ones(20'000, 0xff);  // the largest sums, where an overflow would show
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 11104u, 11120u, 199'999u}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(crc32(data.data(), n), reference_crc(data.data(), n));
    EXPECT_EQ(adler32(data.data(), n), reference_adler(data.data(), n));
    if (n <= ones.size()) {
      EXPECT_EQ(adler32(ones.data(), n), reference_adler(ones.data(), n));
    }
  }
  // Summed in pieces, as rows are, gives the sum of the whole.
  EXPECT_EQ(adler32(data.data() + 1000, 99'000, adler32(data.data(), 1000)), reference_adler(data.data(), 100'000));
}

TEST(PngPixels, EveryColourTypeDepthAndInterlaceGivesStbImagesPixels) {
  struct Case {
    PngShape shape;
    bool transparency;
  };
  const Case cases[] =
      {
          {{13, 7, 1, 0}, false},        {{13, 7, 2, 0}, true},        {{13, 7, 4, 0}, false},
          {{13, 7, 8, 0}, true},         {{13, 7, 16, 0}, true},       {{9, 5, 8, 2}, true},
          {{9, 5, 16, 2}, false},        {{9, 5, 16, 2}, true},        {{11, 6, 1, 3}, true},
          {{11, 6, 2, 3}, false},        {{11, 6, 4, 3}, true},        {{11, 6, 8, 3}, true},
          {{10, 4, 8, 4}, false},        {{10, 4, 16, 4}, false},      {{17, 9, 8, 6}, false},
          {{17, 9, 16, 6}, false},       {{17, 9, 8, 6, true}, false}, {{13, 11, 2, 3, true}, true},
          {{1, 1, 8, 2, true}, false},  // six of the seven passes empty
          {{23, 19, 16, 0, true}, true}, {{9, 14, 8, 4, true}, false},
      };
  std::mt19937 rng(2024);
  for (const Case& c : cases) {
    const PngShape& s = c.shape;
    SCOPED_TRACE("colour type " + std::to_string(s.color) + ", " + std::to_string(s.depth) + " bits" +
                 (s.interlaced ? ", interlaced" : "") + (c.transparency ? ", tRNS" : ""));
    Bytes png = kSignature;
    put_chunk(png, "IHDR", header(s));
    Bytes raw = random_rows(s, rng);
    if (c.transparency) raw[0] = 0;  // the first pixel as written, to take the key from
    if (s.color == 3) {
      // A full palette, so that random indices all have a colour; transparency for part of it.
      Bytes plte;
      for (int i = 0; i < (1 << s.depth) * 3; ++i) plte.push_back(static_cast<std::uint8_t>(rng()));
      put_chunk(png, "PLTE", plte);
      if (c.transparency) {
        Bytes trns;
        for (int i = 0; i < (1 << s.depth) / 2 + 1; ++i) trns.push_back(static_cast<std::uint8_t>(rng()));
        put_chunk(png, "tRNS", trns);
      }
    } else if (c.transparency) {
      // The key is the first pixel's own sample(s), so some pixel surely matches it.
      const int samples = s.color == 0 ? 1 : 3;
      const std::uint32_t max = s.depth == 16 ? 0xffff : (1u << s.depth) - 1;
      Bytes trns;
      for (int i = 0; i < samples; ++i) {
        const std::uint32_t v = s.depth == 16 ? (raw[1 + i * 2] << 8 | raw[2 + i * 2]) : s.depth == 8 ? raw[1 + i] : 1;
        trns.push_back(static_cast<std::uint8_t>((v & max) >> 8));
        trns.push_back(static_cast<std::uint8_t>(v & max));
      }
      put_chunk(png, "tRNS", trns);
    }
    put_chunk(png, "IDAT", zlib_stored(raw));
    put_chunk(png, "IEND", {});
    std::string error;
    const auto ours = decode(png, &error);
    const auto theirs = decode_with_stb(png);
    ASSERT_TRUE(ours) << error;
    ASSERT_TRUE(theirs) << stbi_failure_reason();
    EXPECT_EQ(std::pair(ours->width, ours->height), std::pair(theirs->width, theirs->height));
    EXPECT_TRUE(ours->rgba == theirs->rgba);
  }
}

TEST(PngPixels, TheShippedSetDecodesToStbImagesPixels) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(DUSK_TEST_ASSETS_DIR)) {
    if (e.path().extension() != ".png") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    const Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto ours = decode(png, &error);
    const auto theirs = decode_with_stb(png);
    ASSERT_TRUE(ours) << error;
    ASSERT_TRUE(theirs);
    ASSERT_EQ(std::pair(ours->width, ours->height), std::pair(theirs->width, theirs->height));
    EXPECT_TRUE(ours->rgba == theirs->rgba);
    ++files;
  }
  EXPECT_GT(files, 100);  // the generated set, not an empty folder
}

// ---- damaged files: each is one log line naming the file and the reason, and a placeholder

struct Parts {
  Bytes ihdr = header({8, 6, 8, 6});
  Bytes raw;          // filter bytes and rows
  Bytes zlib;         // from `raw` unless a case changes it
  Bytes before_idat;  // whole chunks
  Bytes after_idat;
  bool split_idat = false;  // two IDAT chunks back to back
  bool iend = true;
  Bytes after_end;
};

Bytes assemble(const Parts& p) {
  Bytes png = kSignature;
  put_chunk(png, "IHDR", p.ihdr);
  png.insert(png.end(), p.before_idat.begin(), p.before_idat.end());
  if (p.split_idat) {
    const std::size_t half = p.zlib.size() / 2;
    put_chunk(png, "IDAT", Bytes(p.zlib.begin(), p.zlib.begin() + static_cast<std::ptrdiff_t>(half)));
    png.insert(png.end(), p.after_idat.begin(), p.after_idat.end());
    put_chunk(png, "IDAT", Bytes(p.zlib.begin() + static_cast<std::ptrdiff_t>(half), p.zlib.end()));
  } else {
    put_chunk(png, "IDAT", p.zlib);
    png.insert(png.end(), p.after_idat.begin(), p.after_idat.end());
  }
  if (p.iend) put_chunk(png, "IEND", {});
  png.insert(png.end(), p.after_end.begin(), p.after_end.end());
  return png;
}

Bytes chunk_bytes(const char* type, const Bytes& data) {
  Bytes out;
  put_chunk(out, type, data);
  return out;
}

Parts good_parts() {
  Parts p;
  std::mt19937 rng(99);
  p.raw = random_rows({8, 6, 8, 6}, rng);
  p.zlib = zlib_stored(p.raw);
  return p;
}

TEST(PngDamage, EachDamagedFileIsRefusedWithItsReasonAndTheGoodOnesDecode) {
  struct Case {
    const char* file;
    Bytes png;
    const char* reason;  // null: decodes, to the good file's pixels
  };
  const Bytes good = assemble(good_parts());
  std::vector<Case> cases;
  auto with = [](auto change) {
    Parts p = good_parts();
    change(p);
    return assemble(p);
  };
  {
    Bytes b = good;
    b[8 + 25 + 8 + 10] ^= 0x01;  // a byte of the IDAT data; its CRC left as it was
    cases.push_back({"crc.png", b, "chunk \"IDAT\" fails its CRC check"});
  }
  cases.push_back({"no-end.png", with([](Parts& p) { p.iend = false; }), "without its end chunk (IEND)"});
  cases.push_back(
      {"cut-stream.png", with([](Parts& p) { p.zlib.resize(p.zlib.size() / 2); }), "compressed image data cut short"});
  cases.push_back({"short-stream.png", with([](Parts& p) {
                     p.raw.resize(p.raw.size() - 33);  // the last row missing, checksum and all
                     p.zlib = zlib_stored(p.raw);
                   }),
                   "image data cut short (165 of 198 bytes)"});
  cases.push_back({"long-stream.png", with([](Parts& p) {
                     p.raw.resize(p.raw.size() + 33);
                     p.zlib = zlib_stored(p.raw);
                   }),
                   "more image data than its header's size"});
  cases.push_back({"adler.png", with([](Parts& p) { p.zlib.back() ^= 0x40; }), "fails its zlib checksum (Adler-32)"});
  cases.push_back({"split.png", with([](Parts& p) {
                     p.split_idat = true;
                     p.after_idat = chunk_bytes("tEXt", {'a', 0, 'b'});
                   }),
                   "image data (IDAT) split by another chunk"});
  cases.push_back({"late-header.png",
                   [&] {
                     Bytes b = kSignature;
                     const Bytes text = chunk_bytes("tEXt", {'a', 0, 'b'});
                     b.insert(b.end(), text.begin(), text.end());
                     b.insert(b.end(), good.begin() + 8, good.end());
                     return b;
                   }(),
                   "does not start with its header chunk (IHDR)"});
  cases.push_back({"depth.png", with([](Parts& p) { p.ihdr[8] = 7; }), "colour type 6 at 7 bits"});
  cases.push_back({"interlace.png", with([](Parts& p) { p.ihdr[12] = 2; }), "unknown interlace method"});
  cases.push_back({"critical.png", with([](Parts& p) {
                     p.before_idat = chunk_bytes("VeRy", {1, 2});
                   }),
                   "unknown critical chunk \"VeRy\""});
  cases.push_back({"filter.png", with([](Parts& p) {
                     p.raw[33 * 2] = 5;
                     p.zlib = zlib_stored(p.raw);
                   }),
                   "unknown filter type"});
  cases.push_back({"palette.png", with([](Parts& p) {
                     p.ihdr = header({4, 2, 8, 3});
                     p.raw = {0, 0, 1, 0, 1, 0, 1, 5, 0, 0};  // index 5 of a two-colour palette
                     p.zlib = zlib_stored(p.raw);
                     p.before_idat = chunk_bytes("PLTE", {255, 0, 0, 0, 0, 255});
                   }),
                   "past the end of its palette"});
  cases.push_back({"no-palette.png", with([](Parts& p) {
                     p.ihdr = header({4, 2, 8, 3});
                     p.raw = {0, 0, 1, 0, 1, 0, 1, 0, 0, 1};
                     p.zlib = zlib_stored(p.raw);
                   }),
                   "palette image without its palette (PLTE)"});
  // What a sound encoder may write: image data in consecutive chunks, text after the end.
  cases.push_back({"two-idat.png", with([](Parts& p) { p.split_idat = true; }), nullptr});
  cases.push_back({"after-end.png", with([](Parts& p) { p.after_end = {'x', 'y', 'z'}; }), nullptr});
  cases.push_back({"ancillary.png", with([](Parts& p) {
                     p.after_idat = chunk_bytes("tIME", {7, 234, 1, 2, 3, 4, 5});
                   }),
                   nullptr});

  const auto expected = decode(good);
  ASSERT_TRUE(expected);
  World world(true);
  for (const Case& c : cases)
    world.assets.write_file(c.file, {reinterpret_cast<const char*>(c.png.data()), c.png.size()});
  TextureCache cache(world.renderer, world.log, world.assets.dir().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    const auto img = decode(c.png, &error);
    TexturePtr t = cache.get(c.file);
    const std::string line = "image: cannot load \"" + std::string(c.file) + "\" (";
    if (!c.reason) {
      ASSERT_TRUE(img) << error;
      EXPECT_TRUE(img->rgba == expected->rgba);
      EXPECT_FALSE(t->placeholder);
      EXPECT_EQ(world.log.count_containing(line), 0);
    } else {
      EXPECT_FALSE(img);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_TRUE(t->placeholder);
      EXPECT_EQ(world.log.count_containing(line), 1);
      EXPECT_EQ(world.log.count_containing(c.reason), 1);
    }
  }
}

}  // namespace
}  // namespace dusk::test
