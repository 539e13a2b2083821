// Images and the set's size index ship beside the game and can be damaged or hostile: decoding
// must refuse what is over the limits before it inflates anything, and never crash.
//
// Almost every mutation breaks a chunk's CRC or the zlib checksum, and such a file is refused
// before any pixel work. So each input is also decoded once more with its checksums made right
// (the zlib one from what the stream inflates to), which lets mutations reach the inflater and
// the row rebuilding.
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/image.h"
#include "engine/resources/image_index.h"
#include "engine/resources/png.h"

namespace {

// Small limits keep each run fast.
const dusk::ImageLimits kLimits{1024, 1024 * 1024};

void decode_and_check(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto img = dusk::decode_image_memory(data, size, kLimits, &error)) {
    if (img->width > kLimits.max_side || img->height > kLimits.max_side ||
        img->rgba.size() != static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4)
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal must say why
  }
}

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The input with the Adler-32 at the end of its image data and every whole chunk's CRC made
// to match what they cover.
std::vector<std::uint8_t> with_checksums_fixed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> b(data, data + size);
  std::vector<std::uint8_t> zlib;
  std::size_t last_idat = 0;  // offset of the last IDAT chunk's data, 0: none
  std::uint32_t last_length = 0;
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = be32(&b[at]);
    if (length > b.size() - at - 12) break;
    if (std::memcmp(&b[at + 4], "IDAT", 4) == 0) {
      zlib.insert(zlib.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  b.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
      last_idat = at + 8;
      last_length = length;
    }
    at += 12 + length;
  }
  if (last_idat != 0 && last_length >= 4) {
    // Bounded like the decoder: more than the limits allow is refused there anyway.
    static std::vector<std::uint8_t> inflated(1u << 23);
    const int n = stbi_zlib_decode_buffer(reinterpret_cast<char*>(inflated.data()), static_cast<int>(inflated.size()),
                                          reinterpret_cast<const char*>(zlib.data()), static_cast<int>(zlib.size()));
    if (n >= 0) put32(&b[last_idat + last_length - 4], dusk::adler32(inflated.data(), static_cast<std::size_t>(n)));
  }
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = be32(&b[at]);
    if (length > b.size() - at - 12) break;
    put32(&b[at + 8 + length], dusk::crc32(&b[at + 4], length + 4u));
    at += 12 + length;
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  decode_and_check(data, size);
  if (size > 8) {  // a signature and more
    const std::vector<std::uint8_t> fixed = with_checksums_fixed(data, size);
    if (std::memcmp(fixed.data(), data, size) != 0) decode_and_check(fixed.data(), fixed.size());
  }
  std::vector<std::string> problems;
  (void)dusk::ImageSizeIndex::parse(std::string_view(reinterpret_cast<const char*>(data), size), kLimits, &problems);
  return 0;
}
