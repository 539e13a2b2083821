/*
 * Builds the whole asset set in stages: load the font and icons, test the icons, make each
 * manifest file in memory, write them, then derive the atlas and the home-screen icons from the
 * result. Errors gather in one report, and a stage that leaves any there stops the later ones that
 * depend on it. The parallel stages share spread(): workers fill slots of their own by manifest
 * index, or take a lock where they update the report. The atlas stage has to follow the writing,
 * because it reads the images back from disk.
 */
#include "assets/generator/generate.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "assets/generator/app_icon.h"
#include "assets/generator/art.h"
#include "assets/generator/art_icons.h"
#include "assets/generator/atlas_pass.h"
#include "assets/generator/output.h"
#include "assets/generator/particles.h"
#include "assets/generator/raster.h"
#include "assets/generator/sound.h"
#include "assets/manifest.h"
#include "engine/resources/image_index.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

// The theme gets a higher bit rate than the effects.
int bit_rate_for(const std::string& name) { return name == "duskledgermain.mp3" ? 128 : 96; }

// A file that cannot be opened gives an empty vector, with no error raised.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of one file of the set, or an error.
bool make_file(const AssetEntry& e, const Kit& kit, const std::vector<std::uint8_t>& font_bytes,
               std::vector<std::uint8_t>* bytes, std::string* error) {
  switch (e.kind) {
    case AssetKind::kImage: {
      Canvas canvas(1, 1);
      // This runs on worker threads, where an escaping exception would end the program, so an icon
      // fault becomes an error text that names the picture.
      try {
        if (!draw_image(e, kit, &canvas, error)) return false;
      } catch (const IconError& icon) {
        *error = std::string(icon.what()) + " (drawing " + e.name + ")";
        return false;
      }
      // The canvas starts at 1 x 1 and draw_image() has to leave it at the manifest's size. The
      // size index and the atlas layout both use the manifest's numbers, so a mismatch is stopped
      // here.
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
  // Reached only by a kind without a case above. No error text is set, so the caller supplies a
  // general one.
  return false;
}

// Runs `job(i)` for i in [0, n) over `threads` workers.
template <class Job>
void spread(std::size_t n, int threads, const Job& job) {
  // Each worker takes the next index from this counter, so every job runs exactly once and a slow
  // one does not hold up the rest. Jobs run at the same time and in no fixed order, so they may
  // write only to their own slot or under a lock.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) job(i);
  };
  std::vector<std::thread> workers;
  // Counts from 1 because the calling thread works too: four threads means three started here, and
  // zero or a negative number leaves just the caller.
  for (int t = 1; t < std::max(1, threads); ++t) workers.emplace_back(work);
  work();
  // Joining before the return keeps the captured references alive for the workers and makes their
  // results visible to the caller.
  for (std::thread& w : workers) w.join();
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

std::string_view icon_licence_file_name() { return "LICENCE-fluent-emoji-flat.txt"; }

GenerateReport generate_assets(const fs::path& out_dir, const fs::path& font_file, int threads) {
  return generate_assets(out_dir, font_file, threads, default_icon_package());
}

// The early returns leave the report's counts at zero. The output folder is not created until the
// font, the icon set and every used icon have passed.
GenerateReport generate_assets(const fs::path& out_dir, const fs::path& font_file, int threads,
                               const fs::path& icon_package) {
  GenerateReport report;
  std::string error;
  const std::unique_ptr<Font> font = Font::load(font_file.string(), &error);
  if (!font) {
    report.errors.push_back(error);
    return report;
  }
  const std::unique_ptr<IconSet> icons = IconSet::load(icon_package, &error);
  if (!icons) {
    report.errors.push_back(error);
    return report;
  }
  // Every icon the art names must be there and render before a single file is written, so a
  // wrong name or a broken icon leaves the previous set as it was.
  const std::vector<IconName> used = icons_used();
  std::vector<std::string> icon_errors(used.size());
  spread(used.size(), threads, [&](std::size_t i) { icon_errors[i] = check_icon(*icons, used[i]); });
  for (const std::string& e : icon_errors) {
    if (!e.empty()) report.errors.push_back(e + " (" + icon_package.string() + ")");
  }
  if (!report.errors.empty()) return report;

  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (ec) {
    report.errors.push_back("cannot create " + out_dir.string() + ": " + ec.message());
    return report;
  }
  const std::vector<std::uint8_t> font_bytes = file_bytes(font_file);
  const Kit kit{*font, *icons};

  // Everything is made in memory first and written only when all of it succeeded.
  const std::vector<AssetEntry>& manifest = asset_manifest();
  std::vector<std::vector<std::uint8_t>> contents(manifest.size());
  std::vector<std::string> why(manifest.size());
  spread(manifest.size(), threads, [&](std::size_t i) {
    // A failure without a message gets a general one, because the loop below recognises failures
    // by their text alone.
    if (!make_file(manifest[i], kit, font_bytes, &contents[i], &why[i]) && why[i].empty())
      why[i] = "cannot make " + manifest[i].name;
  });
  for (std::size_t i = 0; i < manifest.size(); ++i) {
    if (!why[i].empty()) report.errors.push_back(why[i]);
  }
  if (!report.errors.empty()) {
    std::sort(report.errors.begin(), report.errors.end());
    return report;
  }
  // Guards the report, which all the workers update. The file is written before the lock is taken,
  // so disk writes can overlap.
  std::mutex report_lock;
  spread(manifest.size(), threads, [&](std::size_t i) {
    std::string failed;
    const WriteResult result = write_if_changed(out_dir / manifest[i].name, contents[i], &failed);
    std::lock_guard<std::mutex> hold(report_lock);
    if (result == WriteResult::kFailed) {
      report.errors.push_back(failed);
      return;
    }
    ++report.files;
    if (result == WriteResult::kWritten) ++report.written;
  });
  std::string why_index;
  switch (write_if_changed(out_dir / kImageSizeIndexFile, size_index_bytes(manifest), &why_index)) {
    case WriteResult::kFailed:
      report.errors.push_back(why_index);
      break;
    case WriteResult::kWritten:
      ++report.written;
      // A file that was written is also in place, so it adds to both counts.
      [[fallthrough]];
    case WriteResult::kUnchanged:
      ++report.files;
      break;
  }
  const std::string licence = icon_licence_text();
  std::string failed;
  // The licence is left out of both counts; only a failure to write it reaches the report.
  if (write_if_changed(out_dir / icon_licence_file_name(), {licence.begin(), licence.end()}, &failed) ==
      WriteResult::kFailed) {
    report.errors.push_back(failed);
  }
  // Workers finish in varying order, so sorting gives the same failures the same listing on every
  // run.
  std::sort(report.errors.begin(), report.errors.end());
  // The atlas is made from the files as written, once they are all there.
  if (report.errors.empty()) {
    std::string why;
    // Atlas files that change add to the written count but not to the count of files in place.
    if (!write_atlas(out_dir, manifest, &report.written, &why)) report.errors.push_back(why);
  }
  // The home-screen icons go beside the set, for the page's install manifest.
  if (report.errors.empty()) {
    for (std::string& e : write_app_icons(out_dir / kAppIconFolder, *icons, &report.written))
      report.errors.push_back(std::move(e));
  }
  return report;
}

}  // namespace dusk::assets
