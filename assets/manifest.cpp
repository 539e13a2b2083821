#include "assets/manifest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>

#include "game/app/design.h"
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "game/finale/puzzle_geometry.h"
#include "game/level/level_records.h"
#include "game/level/search_files.h"
#include "game/level/search_layout.h"

namespace dusk::assets {
namespace {

struct FixedAsset {
  const char* name;
  AssetKind kind;
  int width;
  int height;
};

constexpr AssetKind kImage = AssetKind::kImage;
constexpr AssetKind kSound = AssetKind::kSound;

// One-off files, in manifest order, each section followed by the files every case has one of
// (case_files below). Sizes follow where each one is drawn (all at scale 1 unless noted):
// full-screen pictures fill 1024 x 768; buttons are 90-130 px.
constexpr FixedAsset kMenuAssets[] = {
    // Full-screen backdrops.
    {"main-screen-bg.png", kImage, 1024, 768},
    {"Description_bg.png", kImage, 1024, 768},
    {"case-screen-bg.png", kImage, 1024, 768},
    {"Suspects-bg.png", kImage, 1024, 768},
    // Main menu: title at 1.2 x 1 spans x 223..895, clear of the side buttons at x 914..1021.
    {"game-title.png", kImage, 560, 120},
    {"officer.png", kImage, 240, 360},
    {"play.png", kImage, 120, 120},
    {"rate-us.png", kImage, 104, 100},
    {"share.png", kImage, 104, 100},
    {"More.png", kImage, 104, 100},
    {"Video.png", kImage, 104, 100},
    {"Help.png", kImage, 104, 100},
    {"MAIN_SCREEN_Sound_on.png", kImage, 100, 100},
    {"MAIN_SCREEN_Sound_off.png", kImage, 100, 100},
    {"home.png", kImage, 100, 100},
    // Level-select back button at (50, 700), and the level's hint area at 0.8 x 0.5.
    {"back.png", kImage, 100, 100},
};
// After the case buttons: the sign after them and the lock that covers a case.
constexpr FixedAsset kCaseSelectionAssets[] = {
    {"coming-soon.png", kImage, 400, 320},
    // Small enough (67 x 73 at the case screen's 0.7, 86 x 94 at the levels' 0.9) to leave the
    // name band under the middle of a card free.
    {"lock.png", kImage, 96, 104},
    // Level selection: the panel at 1.2 covers 960 x 720; level pictures at 0.9 are 342 x 252.
    {"case-screen-panel.png", kImage, 800, 600},
};
// After the level selections' titles and pictures: the search level's strip behind the
// silhouettes, and the results.
constexpr FixedAsset kSearchAssets[] = {
    {"panel.png", kImage, 1024, 116},
    {"case_solved_panel.png", kImage, 560, 400},
    {"case-solved.png", kImage, 420, 90},
    {"case-faild.png", kImage, 420, 90},
    {"level.png", kImage, 110, 90},
    {"replay.png", kImage, 110, 90},
};
// After the evidence panels: the frame behind the candidates and the two boxes of a task.
constexpr FixedAsset kEvidenceAssets[] = {
    {"suspect-panel.png", kImage, 900, 560},
    {"panel-box-1.png", kImage, 280, 340},
    {"panel-box-2.png", kImage, 280, 340},
};
// After the prompts: the tasks' own things, the verdict, particles, sounds and the font.
constexpr FixedAsset kFinaleAssets[] = {
    {"magnifying-glass.png", kImage, 120, 120},
    // Case 4 shows the result at (512, 350), just under the digits at y 403 (60 px high).
    {"match-found.png", kImage, 320, 40},
    {"no-match-found.png", kImage, 360, 40},
    {"arrest.png", kImage, 140, 60},
    {"Hand-Tab-2.png", kImage, 90, 70},
    {"jail.png", kImage, 260, 320},
    // Case 4's envelope: the page at (700, 450) holds the digits at y 403, x 627 / 695 / 767.
    {"envolope.png", kImage, 160, 110},
    {"alphabets-page.png", kImage, 260, 220},
    {"1.png", kImage, 50, 60},
    {"3.png", kImage, 50, 60},
    {"6.png", kImage, 50, 60},
    // Particle effects (their textures are listed below).
    {"attrection_star.plist", AssetKind::kParticles, 0, 0},
    {"flower-hd.plist", AssetKind::kParticles, 0, 0},
    // Sounds.
    {"duskledgermain.mp3", kSound, 0, 0},
    {"buttontap.mp3", kSound, 0, 0},
    {"touch.mp3", kSound, 0, 0},
    {"when tap any.mp3", kSound, 0, 0},
    {"findclue.mp3", kSound, 0, 0},
    {"polic witsal.mp3", kSound, 0, 0},
    {"lockupsound.mp3", kSound, 0, 0},
    {"LiberationSans-Regular.ttf", AssetKind::kFont, 0, 0},
};

struct ImageSize {
  int width;
  int height;
};

// What every case has one of, sized by what it is. The case pictures (drawn at 0.7) and level
// pictures (at 0.9) leave gaps between their neighbours; at 0.7 a case card is 280 x 224, so
// the grid of six keeps clear of itself and of the home button.
constexpr ImageSize kCaseCardSize{400, 320};
constexpr ImageSize kCaseTitleSize{360, 70};
constexpr ImageSize kLevelCardSize{380, 280};
constexpr ImageSize kEvidencePanelSize{760, 560};
constexpr ImageSize kPortraitSize{240, 300};
// Candidates stand at (300, 384) and (730, 384); the magnifier at (730, 350) overlaps the right
// one so one touch can pick and scan. The envelope task puts its envelope at (700, 480), over
// the evidence panel: a right candidate no taller than 192 (384 +- 92 here) leaves that point
// free, so the touch that opens the choice there picks nobody.
constexpr ImageSize candidate_size(const game::CaseRecord& r) {
  return r.task == game::TaskKind::kEnvelope ? ImageSize{240, 184} : kPortraitSize;
}

// Files whose size follows what they show rather than what they are: the scanned evidence and
// the prompts (banners as wide as their words). Looked up by the name a case record gives.
struct NamedSize {
  std::string_view name;
  ImageSize size;
};
constexpr NamedSize kSizesByName[] = {
    {"case-1-scan-evidence.png", {200, 280}},
    {"case-2-scan-evidence.png", {250, 160}},
    {"guess-and-choose-the-criminal.png", {760, 70}},
    {"set-this-alphabets-number.png", {700, 70}},
    {"match-the-shoe-print.png", {600, 70}},
    {"match-the-driving-license.png", {680, 70}},
    {"solve-the-puzzle.png", {480, 70}},
    {"tap-and-open-this-envolope.png", {720, 70}},
    {"set-this-sentence-correctly.png", {760, 70}},
};
constexpr const ImageSize* size_by_name(std::string_view name) {
  for (const NamedSize& n : kSizesByName)
    if (n.name == name) return &n.size;
  return nullptr;
}
constexpr bool every_case_file_sized() {
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const game::CaseRecord& r = game::case_entry(c).finale;
    if (!r.scan_image.empty() && !size_by_name(r.scan_image)) return false;
    if (!size_by_name(r.task_prompt) || !size_by_name(r.choice_title)) return false;
  }
  return true;
}
static_assert(every_case_file_sized(), "every case's scanned evidence and prompts have a size here");

struct ParticleTexture {
  const char* name;
  int width;
  int height;
};

// Textures the two particle lists name; small, white, tinted by the emitters.
constexpr ParticleTexture kParticleTextures[] = {
    {"attrection_star.png", 32, 32},
    {"flower-hd.png", 64, 64},
};
static_assert(std::size(kParticleTextures) == 2);

static_assert(kScreenWidth == game::kDesignWidth && kScreenHeight == game::kDesignHeight);
static_assert(game::kObjectCount == 10, "an ObjectSet holds ten places");

// A scene that shows hidden objects: a search level, or the search phase of a finale.
struct SearchSceneRecord {
  int case_number;
  int level_number;  // 1, 2, or 3 for the finale
  std::string_view background;
  std::string_view image_family;
  std::span<const DesignPoint, game::kObjectCount> objects;
};

std::span<const DesignPoint, game::kObjectCount> objects_of(const game::ObjectLayout& layout) {
  return std::span<const DesignPoint, game::kObjectCount>(layout.begin(), game::kObjectCount);
}

// Every search scene of the game's records, in case order, each case's levels before its finale.
std::vector<SearchSceneRecord> search_scenes() {
  std::vector<SearchSceneRecord> out;
  for (int c = 1; c <= game::kCaseCount; ++c) {
    for (int m = 1; m <= game::kSearchLevelsPerCase; ++m) {
      const game::LevelRecord& r = *game::find_level_record(c, m);
      out.push_back({c, m, r.background, r.image_family, objects_of(r.layout)});
    }
    const game::CaseRecord& finale = game::case_record(c);
    out.push_back(
        {c, game::kSearchLevelsPerCase + 1, finale.background, finale.image_family, objects_of(finale.objects)});
  }
  return out;
}

constexpr std::string_view piece_prefix(AssetFamily family) {
  switch (family) {
    case AssetFamily::kPuzzlePiece:
      return "part-";
    case AssetFamily::kEvidencePiece:
      return "evidence-part-";
    case AssetFamily::kSentencePiece:
      return "sentence-part-";
    default:
      return "";
  }
}

// The number N of "<prefix>N.png", or 0 when the name is not of that form.
constexpr int piece_number(std::string_view image, std::string_view prefix) {
  constexpr std::string_view kPng = ".png";
  if (image.size() <= prefix.size() + kPng.size() || !image.starts_with(prefix) || !image.ends_with(kPng)) return 0;
  int n = 0;
  for (char c : image.substr(prefix.size(), image.size() - prefix.size() - kPng.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The game's three puzzle tables and the family of their images.
struct PieceTable {
  AssetFamily family;
  std::span<const game::PieceSpot> spots;
};
constexpr PieceTable kPieceTables[] = {
    {AssetFamily::kPuzzlePiece, game::kCase3Picture},
    {AssetFamily::kEvidencePiece, game::kCase5Picture},
    {AssetFamily::kSentencePiece, game::kCase5Sentence},
};

constexpr std::size_t kPieceCount =
    game::kCase3Picture.size() + game::kCase5Picture.size() + game::kCase5Sentence.size();
constexpr std::array<PuzzlePiece, kPieceCount> kPuzzlePieces = [] {
  std::array<PuzzlePiece, kPieceCount> out{};
  std::size_t i = 0;
  for (const PieceTable& t : kPieceTables) {
    for (const game::PieceSpot& s : t.spots) {
      out[i++] = {t.family, piece_number(s.image, piece_prefix(t.family)), s.image, s.slot, s.start};
    }
  }
  return out;
}();

struct PieceSize {
  std::string_view image;
  int width;
  int height;
};

// A piece must not overlap its own slot where it starts, so each is narrower than its
// horizontal run or lower than its vertical one (evidence part 4 starts only 67 x 66 away, so
// it is a flat strip). Sentence pieces are word strips lower than the 48 px their starts sit
// off the slot row.
constexpr PieceSize kPieceSizes[] = {
    {"part-1.png", 130, 110},          {"part-2.png", 130, 100},         {"part-3.png", 120, 100},
    {"part-4.png", 130, 120},          {"part-5.png", 120, 110},         {"evidence-part-1.png", 120, 100},
    {"evidence-part-2.png", 110, 100}, {"evidence-part-3.png", 110, 90}, {"evidence-part-4.png", 100, 60},
    {"evidence-part-5.png", 110, 90},  {"sentence-part-1.png", 140, 44}, {"sentence-part-2.png", 140, 44},
    {"sentence-part-3.png", 140, 44},  {"sentence-part-4.png", 140, 44},
};

constexpr const PieceSize* piece_size(std::string_view image) {
  for (const PieceSize& p : kPieceSizes) {
    if (p.image == image) return &p;
  }
  return nullptr;
}

constexpr bool every_piece_sized() {
  for (const PuzzlePiece& p : kPuzzlePieces) {
    if (p.number == 0 || piece_size(p.image) == nullptr) return false;
  }
  return kPuzzlePieces.size() == std::size(kPieceSizes);
}
static_assert(every_piece_sized(), "every piece of the game's puzzles is named after its family and has one size here");

// Silhouettes are the object's outline shrunk to fit a panel slot: narrower than the gap
// between two slots, and low enough to stay on screen at the slots' height.
constexpr int kSilhouetteMax = 80;
constexpr bool silhouettes_fit_the_slots() {
  for (std::size_t i = 0; i + 1 < game::kPanelSlots.size(); ++i) {
    if (game::kPanelSlots[i + 1].x - game::kPanelSlots[i].x <= kSilhouetteMax) return false;
  }
  for (const Vec2& slot : game::kPanelSlots) {
    if (slot.y + kSilhouetteMax / 2.0f > kScreenHeight) return false;
  }
  return true;
}
static_assert(silhouettes_fit_the_slots());

std::uint32_t mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

// Largest extent that keeps a box centred at `c` inside [0, limit].
int fit_inside(float c, int limit) {
  float room = std::min(c, static_cast<float>(limit) - c);
  return std::max(8, static_cast<int>(std::floor(room * 2.0f)) - 2);
}

// The strip of silhouettes ("panel.png", 116 px high at y 710) lies over the top of every
// search picture, so the picture a player searches ends at y 652.
constexpr int kPictureTop = 710 - 116 / 2;

// Decoys: 20-32 px each way, smaller than any hidden object they may lie on.
constexpr int kDecoyMax = 32;
void decoy_size(int k, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(7000 + k));
  *w = 20 + static_cast<int>(seed % (kDecoyMax - 19));
  *h = 20 + static_cast<int>((seed >> 8) % (kDecoyMax - 19));
}

// The largest share of a w x h object at `at` that a decoy of the largest size hides from any
// decoy point.
float worst_decoy_cover(DesignPoint at, int w, int h) {
  float worst = 0;
  for (const Vec2& p : game::kDecoyPoints) {
    const float across = std::min(p.x, at.x) + (kDecoyMax + w) / 2.0f - std::max(p.x, at.x);
    const float down = std::min(p.y, at.y) + (kDecoyMax + h) / 2.0f - std::max(p.y, at.y);
    const float ow = std::min({across, static_cast<float>(kDecoyMax), static_cast<float>(w)});
    const float oh = std::min({down, static_cast<float>(kDecoyMax), static_cast<float>(h)});
    if (ow > 0 && oh > 0) worst = std::max(worst, ow * oh / (static_cast<float>(w) * h));
  }
  return worst;
}

// Hidden objects: 44-88 px, different per object, narrowed where the object stands so close
// to an edge of the picture that part of it would be lost, and widened where a decoy point
// lies so near that a decoy could hide more than a third of it.
void object_size(int case_number, int level, int k, DesignPoint at, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(case_number * 1000 + level * 100 + k));
  const int max_w = fit_inside(at.x, kScreenWidth), max_h = fit_inside(at.y, kPictureTop);
  *w = std::min(44 + static_cast<int>(seed % 45), max_w);
  *h = std::min(44 + static_cast<int>((seed >> 8) % 45), max_h);
  while (worst_decoy_cover(at, *w, *h) > 1.0f / 3 && (*w < max_w || *h < max_h)) {
    if (*w < max_w) ++*w;
    if (worst_decoy_cover(at, *w, *h) > 1.0f / 3 && *h < max_h) ++*h;
  }
}

void add_fixed(std::vector<AssetEntry>& out, std::span<const FixedAsset> files) {
  for (const FixedAsset& f : files) out.push_back({.name = f.name, .kind = f.kind, .width = f.width, .height = f.height});
}

void add_image(std::vector<AssetEntry>& out, std::string_view name, ImageSize size) {
  out.push_back({.name = std::string(name), .width = size.width, .height = size.height});
}

// The one-off files and, between them, each case's own pictures from the case book, in case
// order within each kind.
void add_case_files(std::vector<AssetEntry>& out) {
  const auto each_case = [](auto&& f) {
    for (int c = 1; c <= game::kCaseCount; ++c) f(game::case_entry(c));
  };
  add_fixed(out, kMenuAssets);
  each_case([&](const game::CaseBookEntry& e) { add_image(out, e.button.image, kCaseCardSize); });
  add_fixed(out, kCaseSelectionAssets);
  each_case([&](const game::CaseBookEntry& e) { add_image(out, e.selection.title_image, kCaseTitleSize); });
  each_case([&](const game::CaseBookEntry& e) {
    for (std::string_view image : e.selection.level_images) add_image(out, image, kLevelCardSize);
  });
  add_fixed(out, kSearchAssets);
  each_case([&](const game::CaseBookEntry& e) { add_image(out, e.finale.evidence_panel, kEvidencePanelSize); });
  add_fixed(out, kEvidenceAssets);
  each_case([&](const game::CaseBookEntry& e) {
    add_image(out, e.finale.left_candidate, candidate_size(e.finale));
    add_image(out, e.finale.right_candidate, candidate_size(e.finale));
  });
  each_case([&](const game::CaseBookEntry& e) { add_image(out, e.finale.criminal_portrait, kPortraitSize); });
  each_case([&](const game::CaseBookEntry& e) {
    if (!e.finale.scan_image.empty()) add_image(out, e.finale.scan_image, *size_by_name(e.finale.scan_image));
  });
  // The choice titles (shared by several cases, each once), then each case's task prompt.
  std::vector<std::string_view> titles;
  each_case([&](const game::CaseBookEntry& e) {
    if (std::find(titles.begin(), titles.end(), e.finale.choice_title) == titles.end())
      titles.push_back(e.finale.choice_title);
  });
  for (std::string_view t : titles) add_image(out, t, *size_by_name(t));
  each_case([&](const game::CaseBookEntry& e) { add_image(out, e.finale.task_prompt, *size_by_name(e.finale.task_prompt)); });
  add_fixed(out, kFinaleAssets);
}

std::vector<AssetEntry> build_manifest() {
  std::vector<AssetEntry> out;
  add_case_files(out);
  for (const ParticleTexture& t : kParticleTextures) {
    out.push_back({.name = t.name, .width = t.width, .height = t.height, .family = AssetFamily::kParticleTexture});
  }
  for (const SearchSceneRecord& scene : search_scenes()) {
    out.push_back({.name = std::string(scene.background),
                   .width = kScreenWidth,
                   .height = kScreenHeight,
                   .family = AssetFamily::kLevelBackground,
                   .case_number = scene.case_number,
                   .level_number = scene.level_number});
  }
  for (const ObjectSet& set : object_sets()) {
    const std::string prefix(set.image_family);
    for (int k = 1; k <= 10; ++k) {
      int w = 0, h = 0;
      object_size(set.case_number, set.level_number, k, set.positions[k - 1], &w, &h);
      AssetEntry object{.name = prefix + "-obb-" + std::to_string(k) + ".png",
                        .width = w,
                        .height = h,
                        .family = AssetFamily::kObject,
                        .case_number = set.case_number,
                        .level_number = set.level_number,
                        .number = k};
      const float shrink = std::min(1.0f, static_cast<float>(kSilhouetteMax) / std::max(w, h));
      AssetEntry outline = object;
      outline.name = prefix + "-panel-obb-" + std::to_string(k) + ".png";
      outline.family = AssetFamily::kSilhouette;
      outline.width = std::max(1, static_cast<int>(std::lround(w * shrink)));
      outline.height = std::max(1, static_cast<int>(std::lround(h * shrink)));
      out.push_back(std::move(object));
      out.push_back(std::move(outline));
    }
  }
  for (int k = 1; k <= game::kDecoyImageCount; ++k) {
    int w = 0, h = 0;
    decoy_size(k, &w, &h);
    out.push_back({.name = "other" + std::to_string(k) + ".png",
                   .width = w,
                   .height = h,
                   .family = AssetFamily::kDecoy,
                   .number = k});
  }
  for (const PuzzlePiece& p : kPuzzlePieces) {
    const PieceSize* size = piece_size(p.image);
    out.push_back({.name = std::string(p.image),
                   .width = size->width,
                   .height = size->height,
                   .family = p.family,
                   .number = p.number});
  }
  return out;
}

}  // namespace

const std::vector<AssetEntry>& asset_manifest() {
  static const std::vector<AssetEntry> manifest = build_manifest();
  return manifest;
}

std::vector<std::string> asset_names() {
  std::vector<std::string> names;
  for (const AssetEntry& e : asset_manifest()) names.push_back(e.name);
  return names;
}

const AssetEntry* find_asset(std::string_view name) {
  static const std::unordered_map<std::string_view, const AssetEntry*> index = [] {
    std::unordered_map<std::string_view, const AssetEntry*> m;
    for (const AssetEntry& e : asset_manifest()) m.emplace(e.name, &e);
    return m;
  }();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

const char* asset_kind_name(AssetKind kind) {
  switch (kind) {
    case AssetKind::kImage:
      return "image";
    case AssetKind::kSound:
      return "sound";
    case AssetKind::kParticles:
      return "particles";
    case AssetKind::kFont:
      return "font";
  }
  return "unknown";
}

std::span<const ObjectSet> object_sets() {
  // A family's first scene gives its places; later scenes that name it borrow its images.
  static const std::vector<ObjectSet> sets = [] {
    std::vector<ObjectSet> out;
    for (const SearchSceneRecord& scene : search_scenes()) {
      const auto same_family = [&](const ObjectSet& s) { return s.image_family == scene.image_family; };
      if (std::none_of(out.begin(), out.end(), same_family)) {
        out.push_back({scene.case_number, scene.level_number, scene.image_family, scene.objects});
      }
    }
    return out;
  }();
  return sets;
}

std::span<const PuzzlePiece> puzzle_pieces() { return kPuzzlePieces; }

}  // namespace dusk::assets
