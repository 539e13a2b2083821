// PNG decoding of the whole generated set (icon art, backgrounds, atlas pages) with stb_image,
// libpng and spng, to RGBA8, from bytes already in memory so only the decoder is timed. Each
// decoder is first run over damaged copies of the files (cut short at many points, bytes
// flipped, garbage after the header): one that crashes there ends the benchmark, and one that
// accepts a damaged body reports it in `accepted_damaged`.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Each returns the decoded pixel count, or 0 when the file is refused.
std::size_t decode_stb(const Bytes& b) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &n, 4);
  if (!px) return 0;
  benchmark::DoNotOptimize(px[0]);
  stbi_image_free(px);
  return static_cast<std::size_t>(w) * h;
}

std::size_t decode_libpng(const Bytes& b) {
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
  return static_cast<std::size_t>(image.width) * image.height;
}

std::size_t decode_spng(const Bytes& b) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return 0;
  std::size_t pixels = 0, size = 0;
  spng_ihdr ihdr;
  if (spng_set_png_buffer(ctx, b.data(), b.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    std::vector<std::uint8_t> px(size);
    if (spng_decode_image(ctx, px.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0) {
      benchmark::DoNotOptimize(px[0]);
      pixels = static_cast<std::size_t>(ihdr.width) * ihdr.height;
    }
  }
  spng_ctx_free(ctx);
  return pixels;
}

// Damaged copies of a few files: every tenth of the length cut off, a flipped byte in every
// tenth, and the body replaced by noise after the first 40 bytes.
std::vector<Bytes> damaged_copies() {
  std::vector<Bytes> out;
  const auto& files = set_files();
  for (std::size_t f = 0; f < files.size(); f += 23) {
    const Bytes& b = files[f];
    for (int tenth = 1; tenth < 10; ++tenth) {
      const std::size_t at = b.size() * static_cast<std::size_t>(tenth) / 10;
      out.emplace_back(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
      Bytes flipped = b;
      flipped[at] ^= 0x5a;
      out.push_back(std::move(flipped));
    }
    Bytes noise(b.begin(), b.begin() + std::min<std::ptrdiff_t>(40, static_cast<std::ptrdiff_t>(b.size())));
    for (std::size_t i = 0; i < 4096; ++i) noise.push_back(static_cast<std::uint8_t>((i * 131 + 7) % 251));
    out.push_back(std::move(noise));
  }
  return out;
}

void BM_DecodeSet(benchmark::State& state, std::size_t (*decode)(const Bytes&)) {
  const auto& files = set_files();
  if (files.empty()) {
    state.SkipWithError("no PNG files in the asset set");
    return;
  }
  int accepted = 0;
  for (const Bytes& d : damaged_copies()) accepted += decode(d) > 0;
  std::size_t bytes = 0, pixels = 0;
  for (auto _ : state) {
    for (const Bytes& b : files) {
      const std::size_t p = decode(b);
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
  state.counters["accepted_damaged"] = accepted;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_DecodeSet, stb_image, decode_stb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSet, libpng, decode_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSet, spng, decode_spng)->Unit(benchmark::kMillisecond);

}  // namespace
