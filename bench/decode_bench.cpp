// PNG decoding of the whole generated set (icon art, backgrounds, atlas pages) to RGBA8, from
// bytes already in memory so only the decoder is timed: the engine's own path (every chunk
// checked, stb_image's inflater, its own row rebuilding), stb_image alone, libpng and spng.
// Each decoder is first run over damaged copies of the files (cut short at many points, bytes
// flipped, garbage after the header): one that crashes there ends the benchmark, and one that
// accepts a damaged body reports it in `accepted_damaged`. `accepted_resealed` counts copies
// damaged inside the image data with the chunk CRCs made right again, which only a decoder
// that checks the zlib stream itself refuses; the `wrong_` counts are those accepted with
// pixels other than the undamaged file's. BM_DecodeInterleaved times all four on each file
// in turn, so the machine's load falls on them alike, and gives the ratios.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <stb_image.h>
#include <time.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/image.h"
#include "engine/resources/png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<Bytes>& set_files() {
  static const std::vector<Bytes> files = [] {
    std::vector<Bytes> out;
    for (const auto& e : std::filesystem::directory_iterator(DUSK_ASSETS_DIR)) {
      if (e.path().extension() != ".png") continue;
      std::ifstream in(e.path(), std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return files;
}

// Each returns the decoded pixel count, or 0 when the file is refused, and hands the pixels
// to `keep` when it is given.
using Decode = std::size_t (*)(const Bytes&, Bytes* keep);

std::size_t decode_engine(const Bytes& b, Bytes* keep) {
  auto img = dusk::decode_image_memory(b.data(), b.size(), dusk::ImageLimits{}, nullptr);
  if (!img) return 0;
  benchmark::DoNotOptimize(img->rgba[0]);
  if (keep) keep->swap(img->rgba);
  return static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height);
}

std::size_t decode_stb(const Bytes& b, Bytes* keep) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &n, 4);
  if (!px) return 0;
  benchmark::DoNotOptimize(px[0]);
  if (keep) keep->assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(px);
  return static_cast<std::size_t>(w) * h;
}

std::size_t decode_libpng(const Bytes& b, Bytes* keep) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) return 0;
  benchmark::DoNotOptimize(px[0]);
  if (keep) keep->swap(px);
  return static_cast<std::size_t>(image.width) * image.height;
}

std::size_t decode_spng(const Bytes& b, Bytes* keep) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return 0;
  std::size_t pixels = 0, size = 0;
  spng_ihdr ihdr;
  if (spng_set_png_buffer(ctx, b.data(), b.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    std::vector<std::uint8_t> px(size);
    if (spng_decode_image(ctx, px.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0) {
      benchmark::DoNotOptimize(px[0]);
      if (keep) keep->swap(px);
      pixels = static_cast<std::size_t>(ihdr.width) * ihdr.height;
    }
  }
  spng_ctx_free(ctx);
  return pixels;
}

struct Copy {
  Bytes bytes;
  std::size_t source;  // index of the file it was made from
};

// Damaged copies of a few files: every tenth of the length cut off, a flipped byte in every
// tenth, and the body replaced by noise after the first 40 bytes.
std::vector<Copy> damaged_copies() {
  std::vector<Copy> out;
  const auto& files = set_files();
  for (std::size_t f = 0; f < files.size(); f += 23) {
    const Bytes& b = files[f];
    for (int tenth = 1; tenth < 10; ++tenth) {
      const std::size_t at = b.size() * static_cast<std::size_t>(tenth) / 10;
      out.push_back({Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at)), f});
      Bytes flipped = b;
      flipped[at] ^= 0x5a;
      out.push_back({std::move(flipped), f});
    }
    Bytes noise(b.begin(), b.begin() + std::min<std::ptrdiff_t>(40, static_cast<std::ptrdiff_t>(b.size())));
    for (std::size_t i = 0; i < 4096; ++i) noise.push_back(static_cast<std::uint8_t>((i * 131 + 7) % 251));
    out.push_back({std::move(noise), f});
  }
  return out;
}

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Recomputes every whole chunk's CRC, as a damaged copy that was written out again would have.
void reseal(Bytes& b) {
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = be32(&b[at]);
    if (length > b.size() - at - 12) break;
    const std::uint32_t crc = dusk::crc32(&b[at + 4], length + 4u);
    for (int i = 0; i < 4; ++i) b[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

// Damage inside the first IDAT chunk with the CRCs made right: a flipped byte at every tenth
// of its data, and the data cut to half its length (the chunk shortened to match).
std::vector<Copy> resealed_copies() {
  std::vector<Copy> out;
  const auto& files = set_files();
  for (std::size_t f = 0; f < files.size(); f += 23) {
    const Bytes& b = files[f];
    std::size_t at = 8;
    while (at + 12 <= b.size() && std::memcmp(&b[at + 4], "IDAT", 4) != 0) at += 12 + be32(&b[at]);
    if (at + 12 > b.size()) continue;
    const std::uint32_t length = be32(&b[at]);
    for (int tenth = 1; tenth < 10; ++tenth) {
      Bytes flipped = b;
      flipped[at + 8 + length * static_cast<std::size_t>(tenth) / 10] ^= 0x5a;
      reseal(flipped);
      out.push_back({std::move(flipped), f});
    }
    Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at + 8 + length / 2));
    cut.insert(cut.end(), 4, 0);  // its CRC
    cut.insert(cut.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 12 + length), b.end());
    for (int i = 0; i < 4; ++i) cut[at + i] = static_cast<std::uint8_t>((length / 2) >> (24 - 8 * i));
    reseal(cut);
    out.push_back({std::move(cut), f});
  }
  return out;
}

// How many copies the decoder takes as whole images, and how many of those differ from what it
// makes of the file they were damaged from (damage that changes no pixel is harmless).
struct Accepted {
  int any = 0, wrong = 0;
};

Accepted count_accepted(const std::vector<Copy>& copies, Decode decode) {
  Accepted n;
  Bytes px, whole;
  for (const Copy& c : copies) {
    if (decode(c.bytes, &px) == 0) continue;
    ++n.any;
    decode(set_files()[c.source], &whole);
    n.wrong += px != whole;
  }
  return n;
}

void BM_DecodeSet(benchmark::State& state, Decode decode) {
  const auto& files = set_files();
  if (files.empty()) {
    state.SkipWithError("no PNG files in the asset set");
    return;
  }
  const std::vector<Copy> damaged = damaged_copies(), resealed = resealed_copies();
  const Accepted accepted = count_accepted(damaged, decode), accepted_resealed = count_accepted(resealed, decode);
  std::size_t bytes = 0, pixels = 0;
  for (auto _ : state) {
    for (const Bytes& b : files) {
      const std::size_t p = decode(b, nullptr);
      if (p == 0) {
        state.SkipWithError("a file of the set did not decode");
        return;
      }
      pixels += p;
      bytes += b.size();
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["Mpixel_per_s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
  state.counters["accepted_damaged"] = accepted.any;
  state.counters["wrong_damaged"] = accepted.wrong;
  state.counters["damaged"] = static_cast<double>(damaged.size());
  state.counters["accepted_resealed"] = accepted_resealed.any;
  state.counters["wrong_resealed"] = accepted_resealed.wrong;
  state.counters["resealed"] = static_cast<double>(resealed.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_DecodeSet, engine, decode_engine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSet, stb_image, decode_stb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSet, libpng, decode_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSet, spng, decode_spng)->Unit(benchmark::kMillisecond);

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every file through all four decoders before the next file, the order turning with each file,
// each decoder's CPU time summed on its own: `X_ms` is the set's time for X, and the ratios are
// of those sums.
void BM_DecodeInterleaved(benchmark::State& state) {
  struct Decoder {
    const char* name;
    Decode decode;
  };
  static constexpr std::array<Decoder, 4> kDecoders = {
      {{"engine", decode_engine}, {"stb_image", decode_stb}, {"libpng", decode_libpng}, {"spng", decode_spng}}};
  const auto& files = set_files();
  if (files.empty()) {
    state.SkipWithError("no PNG files in the asset set");
    return;
  }
  std::array<double, 4> ms{};
  std::size_t turn = 0;
  for (auto _ : state) {
    for (const Bytes& b : files) {
      ++turn;
      for (std::size_t k = 0; k < kDecoders.size(); ++k) {
        const std::size_t d = (turn + k) % kDecoders.size();
        const double start = thread_cpu_ms();
        const std::size_t pixels = kDecoders[d].decode(b, nullptr);
        ms[d] += thread_cpu_ms() - start;
        if (pixels == 0) {
          state.SkipWithError("a file of the set did not decode");
          return;
        }
      }
    }
  }
  for (std::size_t d = 0; d < kDecoders.size(); ++d)
    state.counters[std::string(kDecoders[d].name) + "_ms"] =
        benchmark::Counter(ms[d], benchmark::Counter::kAvgIterations);
  state.counters["engine_over_libpng"] = ms[0] / ms[2];
  state.counters["engine_over_stb_image"] = ms[0] / ms[1];
  state.counters["engine_over_spng"] = ms[0] / ms[3];
}
BENCHMARK(BM_DecodeInterleaved)->Unit(benchmark::kMillisecond);

}  // namespace
