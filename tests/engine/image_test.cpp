// Images from the asset folder are outside input: a header's size is checked before any
// decoding, and a file that cannot be shown becomes a placeholder of the size it should have.
#include "engine/resources/image.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ports/log.h"
#include "engine/resources/image_index.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// ---- a decompression bomb: an RGBA PNG whose pixels are all zero, deflated with a Huffman
// table made for exactly that (two bits per 258 bytes), so 16384 x 16384 fits in about 1 MB.

class BitWriter {
 public:
  void bits(std::uint32_t value, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
  }
  void code(std::uint32_t code, int length) {  // Huffman codes go most significant bit first
    for (int i = length - 1; i >= 0; --i) put((code >> i) & 1);
  }
  // Call this last: it moves the bytes out but leaves used_ as it was, so a later put() could
  // write into a byte that is no longer there. Bits never written in the last byte stay 0.
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  // Bits fill each byte from its lowest bit up. used_ is the number of bits taken in the last
  // byte; 0 means that byte is full or there is none yet, so the next bit must open a new one.
  void put(std::uint32_t bit) {
    if (used_ == 0) out_.push_back(0);
    out_.back() = static_cast<std::uint8_t>(out_.back() | (bit << used_));
    used_ = (used_ + 1) % 8;
  }
  std::vector<std::uint8_t> out_;
  int used_ = 0;
};

// Returns one raw deflate block that inflates to `count` zero bytes. The count must be at least 1,
// because the first byte is written as a literal and count - 1 is unsigned. For the 240,200 bytes
// of a 300 x 200 image it writes one literal, 931 matches of 258 bytes, and one more literal for
// the byte left over.
std::vector<std::uint8_t> deflate_zeros(std::uint64_t count) {
  BitWriter w;
  w.bits(1, 1);  // the final block
  w.bits(2, 2);  // dynamic Huffman codes
  // The header stores each count less its minimum: 286 literal/length codes as 29, 2 distance
  // codes as 1, and 18 code-length codes as 14.
  w.bits(286 - 257, 5);
  w.bits(2 - 1, 5);
  w.bits(18 - 4, 4);
  // Code-length code lengths in their odd order: 18 gets 1 bit, 1 and 2 get 2 bits.
  constexpr int kOrder[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
  // The loop must write as many entries as the count just given, three bits each. Lengths 1, 2 and
  // 2 use up the code space exactly (1/2 + 1/4 + 1/4), so the code is complete.
  for (int sym : kOrder) w.bits(sym == 18 ? 1 : (sym == 1 || sym == 2) ? 2 : 0, 3);
  // Canonical codes: 18 -> 0, 1 -> 10, 2 -> 11.
  auto len1 = [&] { w.code(0b10, 2); };
  auto len2 = [&] { w.code(0b11, 2); };
  // Symbol 18 carries its repeat count in seven extra bits as n - 11, so n outside 11 to 138 would
  // not fit.
  auto zeros = [&](int n) {  // 11-138 zero lengths
    w.code(0, 1);
    w.bits(static_cast<std::uint32_t>(n - 11), 7);
  };
  // Literal/length lengths: 0 -> 2, 1..255 -> 0, 256 -> 2, 257..284 -> 0, 285 -> 1; distances 1, 1.
  len2();
  // One run holds at most 138 zeros, so the 255 unused literals take two: 138 + 117. In all 1 +
  // 255 + 1 + 28 + 1 lengths make the 286 announced, followed by the two for distances.
  zeros(138);
  zeros(117);
  len2();
  zeros(28);
  len1();
  len1();
  len1();
  // Canonical codes: 285 (length 258) -> 0, literal 0 -> 10, end of block -> 11; distance 1 -> 0.
  w.code(0b10, 2);
  // The literal above has to come first: a match at distance 1 copies the byte before it, and at
  // the start of the stream there is none.
  std::uint64_t left = count - 1;
  for (; left >= 258; left -= 258) {
    // The first bit is the length code for 258 and the second the distance code for 1. Neither has
    // extra bits, which is what keeps a match down to two bits.
    w.code(0, 1);
    w.code(0, 1);
  }
  for (; left > 0; --left) w.code(0b10, 2);
  w.code(0b11, 2);
  return w.take();
}

// Works bit by bit from the low end; 0u - (crc & 1) is all ones when the bit shifted out is 1, and
// so switches the polynomial in. The inversions on entry and exit cancel between calls, so an
// earlier result can be passed as `crc` to continue over more data.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void put32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

// The length field counts the data alone, while the CRC covers the type and the data, hence the
// joined copy. `type` must have at least four characters.
void chunk(std::string& out, const char* type, const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.append(typed.begin(), typed.end());
  put32(out, crc32(typed.data(), typed.size()));
}

std::string png_bomb(std::uint32_t width, std::uint32_t height) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  chunk(out, "IHDR", ihdr);
  // Each row is preceded by a filter byte, hence the + 1; its value 0 means no filter, so the
  // whole stream is zeros. 4 x 4 gives 4 * 17 = 68 bytes and 16384 x 16384 gives 1,073,758,208.
  const std::uint64_t raw = static_cast<std::uint64_t>(height) * (static_cast<std::uint64_t>(width) * 4 + 1);
  std::vector<std::uint8_t> z = {0x78, 0x01};
  const std::vector<std::uint8_t> body = deflate_zeros(raw);
  z.insert(z.end(), body.begin(), body.end());
  // Adler-32 keeps a sum that starts at 1 and a second that adds the first after each byte. Zero
  // bytes leave the first at 1, so the second is just the byte count modulo 65521: 68 bytes give
  // 0x00440001.
  const std::uint32_t adler = static_cast<std::uint32_t>(raw % 65521) << 16 | 1;  // all zeros
  for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<std::uint8_t>(adler >> s));
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

TEST(ImageBomb, TheBombIsARealImage) {
  // Small enough to decode here: the writer's stream is what stb_image inflates.
  TempAssets assets;
  assets.write_file("small.png", png_bomb(300, 200));
  auto img = decode_image_file((assets.dir() / "small.png").string(), ImageLimits{}, nullptr);
  ASSERT_TRUE(img);
  EXPECT_EQ(std::pair(img->width, img->height), std::pair(300, 200));
  // The 240,000 bytes expected are the 240,200 inflated less one filter byte for each of the 200
  // rows.
  EXPECT_EQ(img->rgba, std::vector<std::uint8_t>(300 * 200 * 4, 0));
}

// What loading one file cost. The load runs in a fresh process (this test program again,
// running only the test below), so the peak is the load's own and not this process's.
struct LoadCost {
  bool refused = false;  // a placeholder, with the budget named in the log
  long peak_mb = -1;     // -1: the child did not report
};

// The folder variable also tells the child that it is the child. For the pixels variable only its
// presence counts, not its value.
constexpr const char* kChildDir = "DUSK_IMAGE_LOAD_DIR";
constexpr const char* kChildPixels = "DUSK_IMAGE_LOAD_PIXELS";

// In an ordinary run this test skips itself. Started by cost_of_loading(), it loads bomb.png from
// the given folder and leaves its findings in cost.txt there.
TEST(ImageBomb, LoadInAFreshProcess) {
  const char* dir = std::getenv(kChildDir);
  if (!dir) GTEST_SKIP() << "started by A16kSquarePngOfAMegabyteIsRefusedWithoutDecoding";
  RecordingRenderer renderer(std::getenv(kChildPixels) != nullptr);
  renderer.max_texture = 16384;  // what Mesa reports: only the pixel budget stands in the way
  RecordingLog log;
  bool refused = false;
  {
    TextureCache cache(renderer, log, dir);
    TexturePtr t = cache.get("bomb.png");
    // A placeholder alone would not prove the point, since a missing file gets one too; the log
    // must also name the budget, exactly once.
    refused = t->placeholder && log.count_containing("over the budget") == 1;
  }
  // The peak of this process image (ru_maxrss would carry the parent's peak over exec).
  long peak_kb = -1;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) peak_kb = std::stol(line.substr(6));
  std::ofstream(std::string(dir) + "/cost.txt") << refused << ' ' << peak_kb / 1024 << '\n';
}

LoadCost cost_of_loading(const std::string& assets_dir, bool pixels) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the parent's own environment is untouched and the pixels variable
    // from one call does not carry over into the next.
    setenv(kChildDir, assets_dir.c_str(), 1);
    if (pixels) setenv(kChildPixels, "1", 1);
    execl("/proc/self/exe", "engine_tests", "--gtest_filter=ImageBomb.LoadInAFreshProcess", nullptr);
    // Reached only if execl fails. _exit leaves without running the exit handlers or flushing the
    // buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  LoadCost cost;
  std::ifstream in(assets_dir + "/cost.txt");
  // A child that died early leaves no report or half of one; the reset puts back "not refused" and
  // -1, so a partly read result is not used.
  if (!(in >> cost.refused >> cost.peak_mb)) cost = {};
  // The caller uses the same folder for both renderers, and a report left behind could pass for
  // the next child's.
  std::filesystem::remove(assets_dir + "/cost.txt");
  return cost;
}

TEST(ImageBomb, A16kSquarePngOfAMegabyteIsRefusedWithoutDecoding) {
  TempAssets assets;
  const std::string bomb = png_bomb(16384, 16384);
  ASSERT_LT(bomb.size(), 1'500'000u);
  assets.write_file("bomb.png", bomb);
  for (bool pixels : {true, false}) {
    SCOPED_TRACE(pixels ? "decoding renderer" : "sizes-only renderer");
    const LoadCost cost = cost_of_loading(assets.dir().string(), pixels);
    RecordProperty(pixels ? "peak_mb_decoding" : "peak_mb_sizes_only", static_cast<int>(cost.peak_mb));
    EXPECT_TRUE(cost.refused);
    EXPECT_GT(cost.peak_mb, 0);
    // Decoded, the image would take 16384 * 16384 * 4 bytes, which is 1 GiB, so a peak below 300
    // MB shows that it was never unpacked.
    EXPECT_LT(cost.peak_mb, 300);
  }
}

TEST(ImageLimitsCheck, SizesOverTheTextureLimitOrThePixelBudgetAreRefused) {
  struct Case {
    int w, h;
    ImageLimits limits;
    const char* reason;  // null: accepted
  };
  // 4096 and 4097 sit on either side of the default texture limit. The 8192 square is within its
  // raised limit of 16384 per side, but its 67,108,864 pixels exceed the budget of 16,777,216.
  const Case cases[] = {
      {1024, 768, {}, nullptr},
      {4096, 4096, {}, nullptr},
      {4097, 1, {}, "texture limit"},
      {1, 5000, {}, "texture limit"},
      {8192, 8192, {16384, 4096LL * 4096}, "budget"},
      {0, 10, {}, "invalid"},
      {-3, 10, {}, "invalid"},
  };
  for (const Case& c : cases) {
    const auto why = check_image_size(c.w, c.h, c.limits);
    if (!c.reason) {
      // The message is built only when the expectation fails, so *why is not read while it is
      // empty.
      EXPECT_FALSE(why) << c.w << "x" << c.h << ": " << *why;
    } else {
      ASSERT_TRUE(why) << c.w << "x" << c.h;
      EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
  }
}

TEST(ImageLayout, FilesThatAreNoSoundPngAreRefusedBeforeDecoding) {
  const std::string good = png_bomb(4, 4);
  // 8 bytes of signature plus 25 of IHDR: length, type, 13 bytes of data and CRC.
  std::string huge_chunk = good.substr(0, 33);  // signature and IHDR
  huge_chunk += std::string("\x7f\xff\xff\xf0IDAT\x78\x01", 10) + std::string(200, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Cutting 20 bytes takes off IEND (12), the IDAT CRC (4) and the last 4 data bytes, so the IDAT
  // length runs past the end. Cutting at 37 leaves only the length field after IHDR. The empty
  // chunk needs its explicit size of 12, as its text begins with zero bytes.
  const Case cases[] = {
      {"a GIF", "GIF89a\x01\x00\x01\x00\x80\x00\x00", "not a PNG"},
      {"a chunk claiming 2 GB", huge_chunk, "longer than the file"},
      {"cut inside a chunk", good.substr(0, good.size() - 20), "longer than the file"},
      {"cut inside a chunk header", good.substr(0, 37), "cut short"},
      {"an empty image data chunk",
       good.substr(0, 33) + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12) + good.substr(33), "empty image data"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decode_image_memory(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(),
                                     ImageLimits{}, &error))
        << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The unedited file must pass, or the refusals above could come from something the cases share.
  EXPECT_TRUE(
      decode_image_memory(reinterpret_cast<const std::uint8_t*>(good.data()), good.size(), ImageLimits{}, &error))
      << error;
}

// ---- the size index

TEST(ImageSizeIndexFile, ReadsNamesAndSizesAndSkipsBadLines) {
  std::vector<std::string> problems;
  const auto index = ImageSizeIndex::parse(
      "# comment\n"
      "a.png 40 30\n"
      "with blank.png 12 7\r\n"
      "\n"
      "short.png 40\n"
      "huge.png 100000 100000\n"
      "neg.png -4 4\n"
      "word.png forty 30\n",
      ImageLimits{}, &problems);
  EXPECT_EQ(index.size(), 2u);
  ASSERT_NE(index.find("a.png"), nullptr);
  EXPECT_EQ(index.find("a.png")->width, 40);
  ASSERT_NE(index.find("with blank.png"), nullptr);
  EXPECT_EQ(index.find("with blank.png")->height, 7);
  EXPECT_EQ(index.find("short.png"), nullptr);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].rfind("line 5:", 0), 0u) << problems[0];
  const auto again = ImageSizeIndex::parse(ImageSizeIndex::format({{"x.png", {3, 4}}}), ImageLimits{}, nullptr);
  ASSERT_NE(again.find("x.png"), nullptr);
  EXPECT_EQ(again.find("x.png")->width, 3);
}

class PlaceholderSize : public ::testing::TestWithParam<bool> {};

TEST_P(PlaceholderSize, AnImageThatCannotBeShownKeepsItsIndexedSize) {
  const bool pixels = GetParam();
  World world(pixels);
  // Written before the cache is made, because the bad line is expected in the log before any image
  // is asked for. The index gives bomb.png 1024 x 768 while its header says 16384 x 16384, so the
  // check below tells which size the placeholder took.
  world.assets.write_file("image-sizes.txt", "gone.png 300 120\nbroken.png 90 60\nbomb.png 1024 768\nbad line\n");
  constexpr char kBroken[] = "\x89PNG\r\n\x1a\n\x00\x01\x02\xff garbage";
  // sizeof rather than a string length, because the bytes contain a zero; the - 1 drops only the
  // terminator.
  world.assets.write_file("broken.png", std::string_view(kBroken, sizeof kBroken - 1));
  world.assets.write_file("bomb.png", png_bomb(16384, 16384));
  TextureCache cache(world.renderer, world.log, world.assets.dir().string());
  ASSERT_EQ(world.log.count_containing("image: the size index \"image-sizes.txt\" has 1 bad line(s)"), 1);

  struct Case {
    const char* file;
    int w, h;
  };
  for (const Case& c : {Case{"gone.png", 300, 120}, Case{"broken.png", 90, 60}, Case{"bomb.png", 1024, 768},
                        Case{"unlisted.png", 64, 64}, Case{"a.png", 40, 30}}) {
    SCOPED_TRACE(c.file);
    TexturePtr t = cache.get(c.file);
    EXPECT_EQ(std::pair(t->width, t->height), std::pair(c.w, c.h));
    const auto* rec = world.renderer.texture(t->id);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::pair(rec->width, rec->height), std::pair(c.w, c.h));
    if (t->placeholder) {
      const std::string line = "image: cannot load \"" + std::string(c.file) + "\"";
      EXPECT_EQ(world.log.count_containing(line), 1);
      if (pixels) {
        EXPECT_EQ(rec->rgba.size(), static_cast<std::size_t>(c.w) * c.h * 4);
      }
    }
  }
  // Reasons are words, and bytes of the file never reach the log.
  for (const std::string& l : world.log.lines) {
    for (unsigned char ch : l) EXPECT_TRUE(ch >= ' ' && ch <= '~') << l;
    EXPECT_EQ(l.find("garbage"), std::string::npos) << l;
  }
  // A context loss re-creates the placeholder at the same size.
  TexturePtr gone = cache.get("gone.png");
  // This empties the renderer's table of live textures, so the lookup below can succeed only if
  // reload_all() made the texture again. The id is read from the handle after the reload, as it
  // may have changed.
  world.renderer.invalidate_state();
  cache.reload_all();
  const auto* rec = world.renderer.texture(gone->id);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::pair(rec->width, rec->height), std::pair(300, 120));
}

INSTANTIATE_TEST_SUITE_P(Renderers, PlaceholderSize, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("pixels") : std::string("sizes_only");
                         });

TEST(Printable, OutsideTextIsEscapedAndCut) {
  EXPECT_EQ(printable("plain.png"), "plain.png");
  EXPECT_EQ(printable(std::string("a\x01\xff\n", 4)), "a\\x01\\xff\\x0a");
  // The limit applies to the text kept; the three dots come on top, making 13 characters here.
  EXPECT_EQ(printable(std::string(500, 'x'), 10), std::string(10, 'x') + "...");
}

}  // namespace
}  // namespace dusk::test
