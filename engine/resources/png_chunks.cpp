#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/resources/png.h"

namespace dusk {

namespace {

// Slicing by eight: eight table look-ups per eight bytes instead of a dependent chain of eight.
struct CrcTables {
  std::uint32_t t[8][256];
};

constexpr CrcTables make_crc_tables() {
  CrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    tables.t[0][i] = c;
  }
  for (int s = 1; s < 8; ++s)
    for (int i = 0; i < 256; ++i) tables.t[s][i] = (tables.t[s - 1][i] >> 8) ^ tables.t[0][tables.t[s - 1][i] & 0xff];
  return tables;
}

constexpr CrcTables kCrc = make_crc_tables();

inline std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool is_type(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

std::string chunk_name(const std::uint8_t* type) { return std::string(reinterpret_cast<const char*>(type), 4); }

bool valid_depth(int color_type, int depth) {
  switch (color_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

std::optional<std::string> read_header(const std::uint8_t* body, std::uint32_t length, PngLayout* out) {
  if (length != 13) return "PNG header chunk (IHDR) of the wrong length";
  out->width = be32(body);
  out->height = be32(body + 4);
  out->bit_depth = body[8];
  out->color_type = body[9];
  // PNG allows sides up to 2^31 - 1; the size limits come later, with the reason in words.
  if (out->width == 0 || out->height == 0 || out->width > 0x7fffffffu || out->height > 0x7fffffffu)
    return "PNG header (IHDR) with an invalid size";
  if (!valid_depth(out->color_type, out->bit_depth)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "PNG header (IHDR) with colour type %d at %d bits, which PNG has not",
                  out->color_type, out->bit_depth);
    return std::string(buf);
  }
  if (body[10] != 0) return "PNG header (IHDR) with an unknown compression method";
  if (body[11] != 0) return "PNG header (IHDR) with an unknown filter method";
  if (body[12] > 1) return "PNG header (IHDR) with an unknown interlace method";
  out->interlaced = body[12] == 1;
  return std::nullopt;
}

std::optional<std::string> read_palette(const std::uint8_t* body, std::uint32_t length, PngLayout* out) {
  if (length == 0 || length % 3 != 0 || length / 3 > 256) return "PNG palette (PLTE) of an invalid length";
  out->palette_size = static_cast<int>(length / 3);
  for (int i = 0; i < out->palette_size; ++i) {
    std::memcpy(&out->palette[static_cast<std::size_t>(i) * 4], body + i * 3, 3);
    out->palette[static_cast<std::size_t>(i) * 4 + 3] = 255;
  }
  return std::nullopt;
}

std::optional<std::string> read_transparency(const std::uint8_t* body, std::uint32_t length, PngLayout* out) {
  switch (out->color_type) {
    case 3:
      if (out->palette_size == 0) return "PNG transparency (tRNS) before its palette";
      if (length > static_cast<std::uint32_t>(out->palette_size))
        return "PNG transparency (tRNS) with more entries than the palette";
      for (std::uint32_t i = 0; i < length; ++i) out->palette[i * 4 + 3] = body[i];
      return std::nullopt;
    case 0:
    case 2: {
      const std::uint32_t samples = out->color_type == 0 ? 1 : 3;
      if (length != samples * 2) return "PNG transparency (tRNS) of the wrong length";
      out->has_key = true;
      for (std::uint32_t i = 0; i < samples; ++i)
        out->key[i] = static_cast<std::uint16_t>(body[i * 2] << 8 | body[i * 2 + 1]);
      return std::nullopt;
    }
    default:  // an image with an alpha channel has no use for it
      return std::nullopt;
  }
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc) {
  crc = ~crc;
  for (; n >= 8; p += 8, n -= 8) {
    const std::uint32_t lo = crc ^ le32(p), hi = le32(p + 4);
    crc = kCrc.t[7][lo & 0xff] ^ kCrc.t[6][(lo >> 8) & 0xff] ^ kCrc.t[5][(lo >> 16) & 0xff] ^ kCrc.t[4][lo >> 24] ^
          kCrc.t[3][hi & 0xff] ^ kCrc.t[2][(hi >> 8) & 0xff] ^ kCrc.t[1][(hi >> 16) & 0xff] ^ kCrc.t[0][hi >> 24];
  }
  for (; n > 0; ++p, --n) crc = (crc >> 8) ^ kCrc.t[0][(crc ^ *p) & 0xff];
  return ~crc;
}

std::uint32_t adler32(const std::uint8_t* p, std::size_t n, std::uint32_t adler) {
  constexpr std::uint32_t kMod = 65521;
  // The most bytes whose sums cannot overflow 32 bits before they are reduced (a multiple of 16).
  constexpr std::size_t kRun = 5552;
  using U32x4 = std::uint32_t __attribute__((vector_size(16)));
  std::uint32_t a = adler & 0xffff, b = adler >> 16;
  while (n > 0) {
    std::size_t run = n < kRun ? n : kRun;
    n -= run;
    // Sixteen lanes, one per byte of a 16-byte block, as four vectors of every fourth byte:
    // `sums` holds each lane's bytes so far, `earlier` the sum over the blocks of what `sums`
    // held before each block; together they give both halves of the checksum.
    const std::size_t blocks = run / 16;
    constexpr bool kLittle = std::endian::native == std::endian::little;
    constexpr int kShift[4] = {kLittle ? 0 : 24, kLittle ? 8 : 16, kLittle ? 16 : 8, kLittle ? 24 : 0};
    U32x4 s0 = {}, s1 = {}, s2 = {}, s3 = {}, e0 = {}, e1 = {}, e2 = {}, e3 = {};
    for (std::size_t k = 0; k < blocks; ++k, p += 16) {
      U32x4 words;
      std::memcpy(&words, p, 16);
      e0 += s0;
      e1 += s1;
      e2 += s2;
      e3 += s3;
      s0 += (words >> kShift[0]) & 0xff;
      s1 += (words >> kShift[1]) & 0xff;
      s2 += (words >> kShift[2]) & 0xff;
      s3 += (words >> kShift[3]) & 0xff;
    }
    const U32x4 sums[4] = {s0, s1, s2, s3}, earlier[4] = {e0, e1, e2, e3};
    std::uint32_t lane_sum = 0, weighted = 0, earlier_sum = 0;
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        // Lane i of vector j is byte 4i + j of each block.
        lane_sum += sums[j][i];
        weighted += static_cast<std::uint32_t>(16 - (4 * i + j)) * sums[j][i];
        earlier_sum += earlier[j][i];
      }
    }
    b += static_cast<std::uint32_t>(blocks * 16) * a + 16 * earlier_sum + weighted;
    a += lane_sum;
    for (run -= blocks * 16; run > 0; --run, ++p) {
      a += *p;
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return b << 16 | a;
}

std::optional<std::string> read_png_layout(const std::uint8_t* data, std::size_t size, PngLayout* out) {
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return "not a PNG file";
  *out = PngLayout{};
  std::vector<std::pair<const std::uint8_t*, std::uint32_t>> idat;
  bool have_header = false, idat_ended = false;
  std::size_t at = 8;
  for (;;) {
    if (at == size) return "PNG without its end chunk (IEND)";
    if (size - at < 12) return "PNG chunk cut short";
    const std::uint32_t length = be32(data + at);
    // Each chunk must fit in the file: the decoder sizes its buffers from the lengths chunks
    // claim, and a few bytes claiming a 2 GB chunk would otherwise cost 2 GB.
    if (length > size - at - 12) return "PNG chunk longer than the file";
    const std::uint8_t* type = data + at + 4;
    const std::uint8_t* body = type + 4;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = static_cast<std::uint8_t>(type[i] | 0x20);
      if (c < 'a' || c > 'z') return "PNG chunk with a name that is not letters";
    }
    const std::string name = chunk_name(type);
    if (crc32(type, static_cast<std::size_t>(length) + 4) != be32(body + length))
      return "PNG chunk \"" + name + "\" fails its CRC check";
    at += 12 + static_cast<std::size_t>(length);

    if (!have_header && !is_type(type, "IHDR")) return "PNG that does not start with its header chunk (IHDR)";
    const bool is_idat = is_type(type, "IDAT");
    if (!is_idat && !idat.empty()) idat_ended = true;
    if (is_type(type, "IHDR")) {
      if (have_header) return "PNG with a second header chunk (IHDR)";
      have_header = true;
      if (auto bad = read_header(body, length, out)) return bad;
    } else if (is_idat) {
      if (idat_ended) return "PNG image data (IDAT) split by another chunk";
      // Legal, but no encoder writes one.
      if (length == 0) return "PNG with an empty image data chunk";
      idat.emplace_back(body, length);
    } else if (is_type(type, "IEND")) {
      if (length != 0) return "PNG end chunk (IEND) with data in it";
      break;  // what follows the end is not read
    } else if (is_type(type, "PLTE")) {
      // Grey images have no use for a palette, and true-colour ones only suggest one.
      if (out->color_type != 3) continue;
      if (out->palette_size != 0) return "PNG with a second palette (PLTE)";
      if (!idat.empty()) return "PNG palette (PLTE) after the image data";
      if (auto bad = read_palette(body, length, out)) return bad;
    } else if (is_type(type, "tRNS")) {
      if (!idat.empty()) return "PNG transparency (tRNS) after the image data";
      if (auto bad = read_transparency(body, length, out)) return bad;
    } else if (!(type[0] & 0x20)) {
      // An upper-case first letter marks a chunk the image cannot be drawn without.
      return "PNG with an unknown critical chunk \"" + name + "\"";
    }
  }
  if (idat.empty()) return "PNG without image data (IDAT)";
  if (out->color_type == 3 && out->palette_size == 0) return "PNG palette image without its palette (PLTE)";
  if (idat.size() == 1) {
    out->zlib = idat[0].first;
    out->zlib_size = idat[0].second;
  } else {
    for (const auto& [p, n] : idat) out->joined.insert(out->joined.end(), p, p + n);
    out->zlib = out->joined.data();
    out->zlib_size = out->joined.size();
  }
  return std::nullopt;
}

std::uint64_t png_row_bytes(const PngLayout& l, std::uint64_t width) {
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return (width * static_cast<std::uint64_t>(kChannels[l.color_type] * l.bit_depth) + 7) / 8;
}

std::array<PngPass, 7> png_passes(const PngLayout& l) {
  std::array<PngPass, 7> passes{};
  if (!l.interlaced) {
    passes[0] = {0, 0, 1, 1, l.width, l.height};
    return passes;
  }
  // Adam7: seven sub-images of every 8th, 4th, 2nd pixel.
  static constexpr std::uint32_t kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kY0[7] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr std::uint32_t kDx[7] = {8, 8, 4, 4, 2, 2, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
  for (int p = 0; p < 7; ++p) {
    PngPass& s = passes[static_cast<std::size_t>(p)];
    s = {kX0[p], kY0[p], kDx[p], kDy[p], 0, 0};
    if (l.width > kX0[p] && l.height > kY0[p]) {
      s.width = (l.width - kX0[p] + kDx[p] - 1) / kDx[p];
      s.height = (l.height - kY0[p] + kDy[p] - 1) / kDy[p];
    }
  }
  return passes;
}

std::uint64_t png_inflated_size(const PngLayout& l) {
  std::uint64_t total = 0;
  // An empty pass has no rows and so no filter bytes.
  for (const PngPass& p : png_passes(l)) total += p.height * (1 + png_row_bytes(l, p.width));
  return total;
}

}  // namespace dusk
