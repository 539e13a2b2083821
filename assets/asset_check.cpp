/*
 * Goes through the manifest in order and picks a check by the entry's kind, then looks at the
 * atlas. The sound, particle and font checks return a string in which empty means no trouble, and
 * check_assets turns any other text into a kUnreadable problem. check_image and check_atlas append
 * to the shared list themselves, because the first has two kinds of problem to report and the
 * second can find several. describe later turns a problem into a line of text.
 */
#include "assets/asset_check.h"

#include <stb_image.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "assets/manifest.h"
#include "engine/resources/atlas.h"
#include "engine/resources/image.h"
#include "engine/resources/plist.h"
#include "engine/resources/read_file.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error; the length tests in
// is_mpeg_frame and check_font then turn that into a message.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An MPEG audio frame header: 11 sync bits, then no reserved version, layer, bitrate or rate.
bool is_mpeg_frame(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The offset comes from a tag length inside the file, so it may lie past the end.
  if (at + 4 > b.size()) return false;
  if (b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return false;
  // For the bytes FF FB 90 this gives version 3, layer 1, bitrate 9 and rate 0, which passes.
  const int version = (b[at + 1] >> 3) & 3;
  const int layer = (b[at + 1] >> 1) & 3;
  const int bitrate = b[at + 2] >> 4;
  const int rate = (b[at + 2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// Accepts a bare MPEG stream or one behind an ID3v2 tag.
std::string check_sound(const fs::path& path) {
  const std::vector<std::uint8_t> b = read_bytes(path);
  std::size_t at = 0;
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    // An ID3v2 size holds seven bits per byte and leaves out the ten header bytes: 00 00 02 01 is
    // 2 * 128 + 1 = 257, so the frame is expected at 267.
    at = 10 + ((std::size_t{b[6]} & 0x7F) << 21 | (std::size_t{b[7]} & 0x7F) << 14 | (std::size_t{b[8]} & 0x7F) << 7 |
               (std::size_t{b[9]} & 0x7F));
  }
  return is_mpeg_frame(b, at) ? "" : "no MPEG audio frame at the start";
}

std::string check_font(const fs::path& path) {
  const std::vector<std::uint8_t> b = read_bytes(path);
  if (b.size() < 12) return "too short for a TrueType font";
  const int offset = stbtt_GetFontOffsetForIndex(b.data(), 0);
  stbtt_fontinfo info;
  // The offset is negative when the data is no font, and the test order keeps such an offset from
  // stbtt_InitFont.
  if (offset < 0 || !stbtt_InitFont(&info, b.data(), offset)) return "not a TrueType font";
  return "";
}

// A particle-designer property list: <plist><dict> of keys, one of them naming a texture that
// must sit beside it.
std::string check_particles(const fs::path& path) {
  std::string error;
  const std::optional<PlistDict> dict = load_plist_file(path.string(), &error);
  if (!dict) return "not a property list: " + error;
  const auto texture_value = dict->find("textureFileName");
  // A missing key and an empty value both end up as the empty string, and so share one message
  // below.
  const std::string texture = texture_value == dict->end() ? std::string() : texture_value->second.text();
  const bool has_max_particles = dict->contains("maxParticles");
  if (!has_max_particles) return "no maxParticles key";
  if (texture.empty()) return "no textureFileName";
  const fs::path texture_path = path.parent_path() / texture;
  if (!fs::exists(texture_path)) return "its texture " + texture + " is missing";
  int w = 0, h = 0, n = 0;
  // stbi_info reads the size from the header without decoding the pixels.
  if (!stbi_info(texture_path.c_str(), &w, &h, &n)) return "its texture " + texture + " is no image";
  return "";
}

// Doubling avoids the rounding that halving would bring. With 100 expected, 50 to 200 pass, while
// 49 and 201 are odd.
bool odd_extent(int actual, int expected) { return actual * 2 < expected || actual > expected * 2; }

void check_image(const AssetEntry& e, const fs::path& path, std::vector<AssetProblem>* out) {
  int w = 0, h = 0, n = 0;
  // Decodes the whole picture, so damage behind a good header shows up too.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!pixels) {
    // The reason can be null, which must not reach std::string.
    const char* why = stbi_failure_reason();
    out->push_back(
        {e.name, AssetProblemKind::kUnreadable, std::string("cannot decode image: ") + (why ? why : "unknown reason")});
    return;
  }
  // Just the size is needed from here on, so the pixels go before the test.
  stbi_image_free(pixels);
  if (odd_extent(w, e.width) || odd_extent(h, e.height)) {
    out->push_back({e.name, AssetProblemKind::kOddlySized,
                    "is " + std::to_string(w) + "x" + std::to_string(h) + ", expected about " +
                        std::to_string(e.width) + "x" + std::to_string(e.height)});
  }
}

// The atlas is optional, but one that is there must be usable: else the game quietly draws
// every image from its loose file and nobody learns the atlas is dead.
void check_atlas(const fs::path& dir, std::vector<AssetProblem>* out) {
  const std::string name = "atlas.index";
  std::error_code ec;
  // symlink_status does not follow links, so a link to nowhere counts as present and goes on to
  // the read.
  if (fs::symlink_status(dir / name, ec).type() == fs::file_type::not_found) return;
  std::string text, why;
  if (read_regular_file((dir / name).string(), std::size_t{1} << 20, &text, &why) != ReadStatus::kOk) {
    out->push_back({name, AssetProblemKind::kUnreadable, why});
    return;
  }
  const std::optional<AtlasIndex> index = parse_atlas_index(text, &why);
  if (!index) {
    out->push_back({name, AssetProblemKind::kUnreadable, why});
    return;
  }
  for (const AtlasPage& page : index->pages) {
    int w = 0, h = 0;
    // A page must match its index to the pixel, unlike a loose image; a bad page does not stop the
    // look at the next.
    if (!read_png_size((dir / page.file).string(), &w, &h, &why))
      out->push_back({page.file, AssetProblemKind::kUnreadable, "atlas page: " + why});
    else if (w != page.width || h != page.height)
      out->push_back({page.file, AssetProblemKind::kUnreadable,
                      "atlas page of " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                          std::to_string(page.width) + "x" + std::to_string(page.height)});
  }
}

}  // namespace

std::vector<AssetProblem> check_assets(const fs::path& dir) {
  std::vector<AssetProblem> problems;
  for (const AssetEntry& e : asset_manifest()) {
    const fs::path path = dir / e.name;
    std::error_code ec;
    // With an error code the call returns false instead of throwing, so a folder of that name or a
    // path that cannot be queried is reported as missing.
    if (!fs::is_regular_file(path, ec)) {
      problems.push_back({e.name, AssetProblemKind::kMissing, ""});
      continue;
    }
    std::string trouble;
    switch (e.kind) {
      case AssetKind::kImage:
        check_image(e, path, &problems);
        // The problem, if there was one, is already in the list, so this goes straight to the next
        // entry.
        continue;
      case AssetKind::kSound:
        trouble = check_sound(path);
        break;
      case AssetKind::kParticles:
        trouble = check_particles(path);
        break;
      case AssetKind::kFont:
        trouble = check_font(path);
        break;
    }
    if (!trouble.empty()) problems.push_back({e.name, AssetProblemKind::kUnreadable, trouble});
  }
  check_atlas(dir, &problems);
  return problems;
}

std::string describe(const AssetProblem& problem) {
  switch (problem.kind) {
    case AssetProblemKind::kMissing:
      return "missing: " + problem.name;
    case AssetProblemKind::kUnreadable:
      return "unreadable: " + problem.name + ": " + problem.detail;
    case AssetProblemKind::kOddlySized:
      // The detail starts with "is", so a space and no colon makes it read as a sentence.
      return "oddly sized: " + problem.name + " " + problem.detail;
  }
  return problem.name;
}

}  // namespace dusk::assets
