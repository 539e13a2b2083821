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
// After the prompts: the tasks' own things and the verdict, then each envelope task's page and
// digits (case_files below).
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
};
// Last: particle lists, sounds and the font.
constexpr FixedAsset kOtherAssets[] = {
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
// An envelope task's page at (700, 450) holds its digits at y 403, x 627 / 695 / 767.
constexpr ImageSize kCipherPageSize{260, 220};
constexpr ImageSize kCipherDigitSize{50, 60};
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
    // Narrow, in two lines: the loose pieces start beside them.
    {"solve-the-puzzle.png", {280, 100}},
    {"tap-and-open-this-envolope.png", {720, 70}},
    {"set-this-sentence-correctly.png", {290, 100}},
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

// The family of a piece's image, by its name; the longer prefixes first, since each of them
// ends in "part-".
constexpr AssetFamily piece_family(std::string_view image) {
  for (AssetFamily f : {AssetFamily::kEvidencePiece, AssetFamily::kSentencePiece, AssetFamily::kPuzzlePiece})
    if (image.starts_with(piece_prefix(f))) return f;
  return AssetFamily::kSingle;
}

// Every piece the case records name, case by case, the picture before the sentence; a piece
// two cases share is listed once.
struct PieceList {
  std::array<game::PieceSpot, std::size(game::kCaseBook) * (game::kPicturePieceCount + game::kSentencePieceCount)>
      spots{};
  std::size_t size = 0;
};
constexpr PieceList named_pieces() {
  PieceList list;
  const auto add = [&](const game::PieceSpot& s) {
    if (s.image.empty()) return;
    for (std::size_t i = 0; i < list.size; ++i)
      if (list.spots[i].image == s.image) return;
    list.spots[list.size++] = s;
  };
  for (const game::CaseBookEntry& e : game::kCaseBook) {
    for (const game::PieceSpot& s : e.finale.picture) add(s);
    for (const game::PieceSpot& s : e.finale.sentence) add(s);
  }
  return list;
}
constexpr PieceList kNamedPieces = named_pieces();
constexpr std::array<PuzzlePiece, kNamedPieces.size> kPuzzlePieces = [] {
  std::array<PuzzlePiece, kNamedPieces.size> out{};
  for (std::size_t i = 0; i < kNamedPieces.size; ++i) {
    const game::PieceSpot& s = kNamedPieces.spots[i];
    const AssetFamily family = piece_family(s.image);
    out[i] = {family, piece_number(s.image, piece_prefix(family)), s.image, s.slot, s.start};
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

// Decoys: 16-24 px each way, smaller than any hidden object they may lie on.
constexpr int kDecoyMax = 24;
void decoy_size(int k, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(7000 + k));
  *w = 16 + static_cast<int>(seed % (kDecoyMax - 15));
  *h = 16 + static_cast<int>((seed >> 8) % (kDecoyMax - 15));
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

// How large each level's things are beside one another, object 1 first: S a thing held in two
// fingers (a ring, a key, a pill), M one held in a hand (a teapot, a clock, a hammer), L one of
// the room's own size (an axe, a handbag, a fire extinguisher). The pictures follow, so no
// object is as big as the lamp or the chair beside it.
struct ObjectScale {
  std::string_view family;
  std::string_view sizes;
};
constexpr ObjectScale kObjectScales[] = {
    {"case-1-level-1", "SMMSSLMMSM"}, {"case-1-level-2", "MSLLMSMSSM"}, {"case-1-level-3", "MSSSLSSSSS"},
    {"case-2-level-1", "SMSSMMSMLS"}, {"case-2-level-2", "MMMMMMLMLS"}, {"case-2-level-3", "SSSSSSSLSS"},
    {"case-3-level-2", "SMSMSMSSSM"}, {"case-3-level-3", "MMSMSMSMSS"}, {"case-4-level-1", "SMMSMMLSSS"},
    {"case-4-level-2", "MLSLMSMMMM"}, {"case-4-level-3", "LMMSSMMSLM"}, {"case-5-level-1", "LLSLMLSMMM"},
    {"case-5-level-2", "MMLMLLLSLS"}, {"case-5-level-3", "SLSMMMMSMM"},
};

constexpr const ObjectScale* scale_row(std::string_view family) {
  for (const ObjectScale& o : kObjectScales)
    if (o.family == family) return &o;
  return nullptr;
}
constexpr bool scale_row_complete(std::string_view family) {
  const ObjectScale* o = scale_row(family);
  if (!o || o->sizes.size() != game::kObjectCount) return false;
  for (char c : o->sizes)
    if (c != 'S' && c != 'M' && c != 'L') return false;
  return true;
}
constexpr bool every_family_scaled() {
  for (const game::CaseBookEntry& e : game::kCaseBook) {
    for (const game::LevelRecord& r : e.levels)
      if (!scale_row_complete(r.image_family)) return false;
    if (!scale_row_complete(e.finale.image_family)) return false;
  }
  return true;
}
static_assert(every_family_scaled(), "every search of the case book gives S, M or L for each of its ten objects");

// The smallest side of object k's picture (1-based) in the family.
int object_scale(std::string_view family, int k) {
  const char c = scale_row(family)->sizes[static_cast<std::size_t>(k - 1)];
  return c == 'S' ? 34 : c == 'M' ? 44 : 56;
}

// Hidden objects: at their scale, a little different each, narrowed where the object stands
// so close to an edge of the picture that part of it would be lost, and widened where a decoy
// point lies so near that a decoy could hide more than a third of it.
void object_size(std::string_view family, int case_number, int level, int k, DesignPoint at, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(case_number * 1000 + level * 100 + k));
  const int base = object_scale(family, k);
  const int max_w = fit_inside(at.x, kScreenWidth), max_h = fit_inside(at.y, kPictureTop);
  *w = std::min(base + static_cast<int>(seed % 11), max_w);
  *h = std::min(base + static_cast<int>((seed >> 8) % 11), max_h);
  while (worst_decoy_cover(at, *w, *h) > 1.0f / 3 && (*w < max_w || *h < max_h)) {
    if (*w < max_w) ++*w;
    if (worst_decoy_cover(at, *w, *h) > 1.0f / 3 && *h < max_h) ++*h;
  }
}

void add_fixed(std::vector<AssetEntry>& out, std::span<const FixedAsset> files) {
  for (const FixedAsset& f : files)
    out.push_back({.name = f.name, .kind = f.kind, .width = f.width, .height = f.height});
}

// Cases may share a file (a prompt, a candidate): it is listed once, where it first appears.
void add_image(std::vector<AssetEntry>& out, std::string_view name, ImageSize size) {
  if (std::any_of(out.begin(), out.end(), [&](const AssetEntry& e) { return e.name == name; })) return;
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
  // The choice titles, then each case's task prompt.
  each_case([&](const game::CaseBookEntry& e) {
    add_image(out, e.finale.choice_title, *size_by_name(e.finale.choice_title));
  });
  each_case(
      [&](const game::CaseBookEntry& e) { add_image(out, e.finale.task_prompt, *size_by_name(e.finale.task_prompt)); });
  add_fixed(out, kFinaleAssets);
  each_case([&](const game::CaseBookEntry& e) {
    if (e.finale.cipher_page.empty()) return;
    add_image(out, e.finale.cipher_page, kCipherPageSize);
    for (std::string_view d : e.finale.cipher_digits) add_image(out, d, kCipherDigitSize);
  });
  add_fixed(out, kOtherAssets);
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
      object_size(set.image_family, set.case_number, set.level_number, k, set.positions[k - 1], &w, &h);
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
