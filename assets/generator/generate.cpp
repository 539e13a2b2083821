#include "assets/generator/generate.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "assets/generator/art.h"
#include "assets/generator/output.h"
#include "assets/generator/particles.h"
#include "assets/generator/sound.h"
#include "assets/manifest.h"
#include "engine/image_index.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

// The theme gets a higher bit rate than the effects.
int bit_rate_for(const std::string& name) { return name == "duskledgermain.mp3" ? 128 : 96; }

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of one file of the set, or an error.
bool make_file(const AssetEntry& e, const Font& font, const std::vector<std::uint8_t>& font_bytes,
               std::vector<std::uint8_t>* bytes, std::string* error) {
  switch (e.kind) {
    case AssetKind::kImage: {
      Canvas canvas(1, 1);
      if (!draw_image(e, font, &canvas, error)) return false;
      if (canvas.width() != e.width || canvas.height() != e.height) {
        *error = e.name + " drawn at the wrong size";
        return false;
      }
      *bytes = encode_png(canvas);
      if (bytes->empty()) *error = "PNG encoding failed for " + e.name;
      return !bytes->empty();
    }
    case AssetKind::kSound: {
      const std::vector<float> samples = synthesize(e.name);
      if (samples.empty()) {
        *error = "no sound for " + e.name;
        return false;
      }
      *bytes = encode_mp3(samples, bit_rate_for(e.name), error);
      return !bytes->empty();
    }
    case AssetKind::kParticles: {
      const std::string text = particle_plist(e.name);
      if (text.empty()) {
        *error = "no particle effect for " + e.name;
        return false;
      }
      bytes->assign(text.begin(), text.end());
      return true;
    }
    case AssetKind::kFont:
      *bytes = font_bytes;
      return true;
  }
  return false;
}

// The engine reads this at start to draw a missing image at the size the layout expects.
std::vector<std::uint8_t> size_index_bytes(const std::vector<AssetEntry>& manifest) {
  std::vector<ImageSizeIndex::Entry> entries;
  for (const AssetEntry& e : manifest)
    if (e.kind == AssetKind::kImage) entries.push_back({e.name, {e.width, e.height}});
  const std::string text = ImageSizeIndex::format(entries);
  return {text.begin(), text.end()};
}

}  // namespace

GenerateReport generate_assets(const fs::path& out_dir, const fs::path& font_file, int threads) {
  GenerateReport report;
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (ec) {
    report.errors.push_back("cannot create " + out_dir.string() + ": " + ec.message());
    return report;
  }
  std::string error;
  const std::unique_ptr<Font> font = Font::load(font_file.string(), &error);
  if (!font) {
    report.errors.push_back(error);
    return report;
  }
  const std::vector<std::uint8_t> font_bytes = file_bytes(font_file);

  const std::vector<AssetEntry>& manifest = asset_manifest();
  std::atomic<std::size_t> next{0};
  std::mutex report_lock;
  auto work = [&] {
    for (std::size_t i = next++; i < manifest.size(); i = next++) {
      const AssetEntry& e = manifest[i];
      std::vector<std::uint8_t> bytes;
      std::string why;
      WriteResult result = WriteResult::kFailed;
      if (make_file(e, *font, font_bytes, &bytes, &why)) result = write_if_changed(out_dir / e.name, bytes, &why);
      std::lock_guard<std::mutex> hold(report_lock);
      if (result == WriteResult::kFailed) {
        report.errors.push_back(why);
        continue;
      }
      ++report.files;
      if (result == WriteResult::kWritten) ++report.written;
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < std::max(1, threads); ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  std::string why;
  switch (write_if_changed(out_dir / kImageSizeIndexFile, size_index_bytes(manifest), &why)) {
    case WriteResult::kFailed:
      report.errors.push_back(why);
      break;
    case WriteResult::kWritten:
      ++report.written;
      [[fallthrough]];
    case WriteResult::kUnchanged:
      ++report.files;
      break;
  }
  std::sort(report.errors.begin(), report.errors.end());
  return report;
}

}  // namespace dusk::assets
