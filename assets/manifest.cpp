#include "assets/manifest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>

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

// One-off files. Sizes follow where each one is drawn (all at scale 1 unless noted):
// full-screen pictures fill 1024 x 768; buttons are 90-130 px; the case pictures (drawn at 0.7)
// and level pictures (at 0.9) leave gaps between their neighbours.
constexpr FixedAsset kFixedAssets[] = {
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
    // Case selection, at 0.7: 280 x 224 each, so the grid of six keeps clear of itself and of
    // the home button.
    {"case-1.png", kImage, 400, 320},
    {"case-2.png", kImage, 400, 320},
    {"case-3.png", kImage, 400, 320},
    {"case-4.png", kImage, 400, 320},
    {"case-5.png", kImage, 400, 320},
    {"coming-soon.png", kImage, 400, 320},
    {"lock.png", kImage, 160, 200},
    // Level selection: the panel at 1.2 covers 960 x 720; level pictures at 0.9 are 342 x 252.
    {"case-screen-panel.png", kImage, 800, 600},
    {"case-1-title.png", kImage, 360, 70},
    {"case-2-title.png", kImage, 360, 70},
    {"case-3-title.png", kImage, 360, 70},
    {"case-4-title.png", kImage, 360, 70},
    {"case-5-title.png", kImage, 360, 70},
    {"case-1-level-1.png", kImage, 380, 280},
    {"case-1-level-2.png", kImage, 380, 280},
    {"case-1-levelscreen-3.png", kImage, 380, 280},
    {"case-2-level-1.png", kImage, 380, 280},
    {"case-2-level-2.png", kImage, 380, 280},
    {"case-2-levelscreen-3.png", kImage, 380, 280},
    {"case-3-level-1.png", kImage, 380, 280},
    {"case-3-level-2.png", kImage, 380, 280},
    {"case-3-levelscreen-3.png", kImage, 380, 280},
    {"case-4-level-1.png", kImage, 380, 280},
    {"case-4-level-2.png", kImage, 380, 280},
    {"case-4-levelscreen-3.png", kImage, 380, 280},
    {"case-5-level-1.png", kImage, 380, 280},
    {"case-5-level-2.png", kImage, 380, 280},
    {"case-5-levelscreen-3.png", kImage, 380, 280},
    // Search level: the strip behind the silhouettes, and the results.
    {"panel.png", kImage, 1024, 116},
    {"case_solved_panel.png", kImage, 560, 400},
    {"case-solved.png", kImage, 420, 90},
    {"case-faild.png", kImage, 420, 90},
    {"level.png", kImage, 110, 90},
    {"replay.png", kImage, 110, 90},
    // Finale: evidence phase and verdict. Candidates stand at (300, 384) and (730, 384); the
    // magnifier at (730, 350) overlaps the right one so one touch can pick and scan.
    {"case-1-evidence-panel.png", kImage, 760, 560},
    {"case-2-evidence-panel.png", kImage, 760, 560},
    {"case-3-evidence-panel.png", kImage, 760, 560},
    {"case-4-evidence-panel.png", kImage, 760, 560},
    {"case-5-evidence-panel.png", kImage, 760, 560},
    {"suspect-panel.png", kImage, 900, 560},
    {"panel-box-1.png", kImage, 280, 340},
    {"panel-box-2.png", kImage, 280, 340},
    {"case-1-suspect-2.png", kImage, 240, 300},
    {"case-1-criminal-2.png", kImage, 240, 300},
    {"case-2-suspect-2.png", kImage, 240, 300},
    {"case-2-criminal-2.png", kImage, 240, 300},
    {"case-3-suspect-2.png", kImage, 240, 300},
    {"case-3-criminal-2.png", kImage, 240, 300},
    {"case-4-suspect-2.png", kImage, 240, 300},
    {"case-4-criminal-2.png", kImage, 240, 300},
    {"case-5-suspect-2.png", kImage, 240, 300},
    {"case-5-criminal-2.png", kImage, 240, 300},
    {"case-1-criminal.png", kImage, 240, 300},
    {"case-2-criminal.png", kImage, 240, 300},
    {"case-3-suspect.png", kImage, 240, 300},
    {"case-4-criminal.png", kImage, 240, 300},
    {"case-5-criminal.png", kImage, 240, 300},
    {"case-1-scan-evidence.png", kImage, 200, 280},
    {"case-2-scan-evidence.png", kImage, 250, 160},
    {"guess-and-choose-the-criminal.png", kImage, 760, 70},
    {"set-this-alphabets-number.png", kImage, 700, 70},
    {"match-the-shoe-print.png", kImage, 600, 70},
    {"match-the-driving-license.png", kImage, 680, 70},
    {"solve-the-puzzle.png", kImage, 480, 70},
    {"tap-and-open-this-envolope.png", kImage, 720, 70},
    {"set-this-sentence-correctly.png", kImage, 760, 70},
    {"magnifying-glass.png", kImage, 120, 120},
    {"match-found.png", kImage, 320, 70},
    {"no-match-found.png", kImage, 360, 70},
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
static_assert(std::size(kFixedAssets) == 103);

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

using Layout = std::array<DesignPoint, 10>;

// Object layouts of the search levels.
constexpr Layout kLayoutA = {{{788.590271f, 282.1026f},
                              {594.847351f, 427.855591f},
                              {335.280548f, 429.801147f},
                              {534.860046f, 555.612427f},
                              {997.248901f, 124.352119f},
                              {284.372375f, 369.975922f},
                              {608.790344f, 348.007599f},
                              {495.949341f, 488.73465f},
                              {781.618774f, 113.408485f},
                              {54.79924f, 119.407219f}}};
constexpr Layout kLayoutB = {{{193.58075f, 253.162766f},
                              {30.804306f, 194.229263f},
                              {804.64093f, 283.075378f},
                              {432.233063f, 190.257126f},
                              {732.656128f, 421.856873f},
                              {71.660545f, 376.947449f},
                              {991.250183f, 243.191895f},
                              {509.081696f, 233.139969f},
                              {331.389496f, 216.197586f},
                              {307.394562f, 330.011414f}}};
constexpr Layout kLayoutC = {{{662.778992f, 156.291321f},
                              {760.704224f, 115.354019f},
                              {343.224823f, 194.229263f},
                              {35.830273f, 120.37999f},
                              {760.542114f, 329.038635f},
                              {992.2229f, 114.381256f},
                              {927.371765f, 445.851807f},
                              {252.433182f, 168.288788f},
                              {667.642822f, 561.611145f},
                              {680.775146f, 395.916412f}}};
constexpr Layout kLayoutD = {{{487.032288f, 493.76062f},
                              {29.669411f, 465.793549f},
                              {154.507919f, 526.672607f},
                              {314.203918f, 576.607971f},
                              {512.972778f, 209.226089f},
                              {674.776428f, 323.039886f},
                              {488.977844f, 628.488892f},
                              {410.183655f, 403.860657f},
                              {1006.165955f, 280.075989f},
                              {586.903076f, 534.697937f}}};
constexpr Layout kLayoutE = {{{523.997437f, 462.794159f},
                              {708.661194f, 213.198227f},
                              {659.698547f, 553.585815f},
                              {945.367981f, 295.072845f},
                              {858.467407f, 454.768829f},
                              {486.05954f, 153.291962f},
                              {362.355927f, 124.352119f},
                              {753.732727f, 178.259659f},
                              {854.414185f, 603.52124f},
                              {909.375549f, 267.105774f}}};
// Case 5 level 1 is layout A with object 10 moved.
constexpr Layout kLayoutA5 = {{kLayoutA[0], kLayoutA[1], kLayoutA[2], kLayoutA[3], kLayoutA[4], kLayoutA[5],
                               kLayoutA[6], kLayoutA[7], kLayoutA[8], DesignPoint{295.0f, 131.0f}}};
// Finales: case 1 and case 5 share one layout, case 2 and case 3 another, case 4 uses A.
constexpr Layout kFinaleLayout1 = {{{631.812561f, 282.1026f},
                                    {262.322998f, 475.764404f},
                                    {193.58075f, 128.324249f},
                                    {494.976562f, 470.738434f},
                                    {371.272949f, 333.010773f},
                                    {863.493347f, 136.349594f},
                                    {697.798584f, 129.378082f},
                                    {180.44838f, 624.516785f},
                                    {512.972778f, 196.255859f},
                                    {848.415466f, 394.862579f}}};
constexpr Layout kFinaleLayout2 = {{{940.34198f, 230.221664f},
                                    {988.331848f, 164.31665f},
                                    {447.148834f, 487.761871f},
                                    {414.236847f, 256.16214f},
                                    {32.74984f, 258.107666f},
                                    {844.524353f, 349.953125f},
                                    {494.003815f, 428.828369f},
                                    {669.750488f, 588.605469f},
                                    {242.381256f, 318.013947f},
                                    {368.192535f, 317.041168f}}};

constexpr ObjectSet kObjectSets[] = {
    {1, 1, kLayoutA},       {1, 2, kLayoutC},  {1, 3, kFinaleLayout1}, {2, 1, kLayoutB},       {2, 2, kLayoutD},
    {2, 3, kFinaleLayout2}, {3, 2, kLayoutE},  {3, 3, kFinaleLayout2}, {4, 1, kLayoutA},       {4, 2, kLayoutA},
    {4, 3, kLayoutA},       {5, 1, kLayoutA5}, {5, 2, kLayoutB},       {5, 3, kFinaleLayout1},
};
static_assert(std::size(kObjectSets) == 14);

constexpr AssetFamily kPart = AssetFamily::kPuzzlePiece;
constexpr AssetFamily kEvidence = AssetFamily::kEvidencePiece;
constexpr AssetFamily kSentence = AssetFamily::kSentencePiece;

constexpr PuzzlePiece kPuzzlePieces[] = {
    {kPart, 1, {453.147552f, 492.706787f}, {720, 560}},
    {kPart, 2, {557.882202f, 499.678284f}, {770, 350}},
    {kPart, 3, {527.88855f, 463.766937f}, {200, 280}},
    {kPart, 4, {470.008881f, 316.06839f}, {610, 250}},
    {kPart, 5, {524.970215f, 411.886017f}, {230, 530}},
    {kEvidence, 1, {469.036102f, 506.730835f}, {720, 560}},
    {kEvidence, 2, {546.857483f, 512.729553f}, {770, 350}},
    {kEvidence, 3, {532.91449f, 496.759979f}, {200, 400}},
    {kEvidence, 4, {542.966431f, 415.858124f}, {610, 350}},
    {kEvidence, 5, {481.033569f, 431.827728f}, {230, 530}},
    {kSentence, 3, {250, 230}, {158, 182}},
    {kSentence, 4, {400, 230}, {508, 172}},
    {kSentence, 1, {550, 230}, {336, 278}},
    {kSentence, 2, {700, 230}, {336, 175}},
};
static_assert(std::size(kPuzzlePieces) == 14);

struct PieceSize {
  AssetFamily family;
  int number;
  int width;
  int height;
};

// A piece must not overlap its own slot where it starts, so each is narrower than its
// horizontal run or lower than its vertical one (evidence part 4 starts only 67 x 66 away, so
// it is a flat strip). Sentence pieces are word strips lower than the 48 px their starts sit
// off the slot row.
constexpr PieceSize kPieceSizes[] = {
    {kPart, 1, 130, 110},    {kPart, 2, 130, 100},     {kPart, 3, 120, 100},     {kPart, 4, 130, 120},
    {kPart, 5, 120, 110},    {kEvidence, 1, 120, 100}, {kEvidence, 2, 110, 100}, {kEvidence, 3, 110, 90},
    {kEvidence, 4, 100, 60}, {kEvidence, 5, 110, 90},  {kSentence, 1, 140, 44},  {kSentence, 2, 140, 44},
    {kSentence, 3, 140, 44}, {kSentence, 4, 140, 44},
};
static_assert(std::size(kPieceSizes) == 14);

const char* piece_prefix(AssetFamily family) {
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

constexpr int kDecoyCount = 50;
constexpr int kLevelsPerCase = 3;
constexpr int kCaseCount = 5;
// Silhouettes are the object's outline shrunk to fit a panel slot (slots stand 127 px apart
// at y 722, 46 px below the top of the screen).
constexpr int kSilhouetteMax = 80;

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

// Hidden objects: 44-88 px, different per object, narrowed where the object stands so close
// to an edge that it would leave the screen.
void object_size(int case_number, int level, int k, DesignPoint at, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(case_number * 1000 + level * 100 + k));
  *w = std::min(44 + static_cast<int>(seed % 45), fit_inside(at.x, kScreenWidth));
  *h = std::min(44 + static_cast<int>((seed >> 8) % 45), fit_inside(at.y, kScreenHeight));
}

// Decoys: 30-50 px wide (the rightmost decoy point is 26 px from the edge), 30-60 px high.
void decoy_size(int k, int* w, int* h) {
  std::uint32_t seed = mix(static_cast<std::uint32_t>(7000 + k));
  *w = 30 + static_cast<int>(seed % 21);
  *h = 30 + static_cast<int>((seed >> 8) % 31);
}

std::string level_prefix(int case_number, int level) {
  return "case-" + std::to_string(case_number) + "-level-" + std::to_string(level);
}

std::vector<AssetEntry> build_manifest() {
  std::vector<AssetEntry> out;
  for (const FixedAsset& f : kFixedAssets) {
    out.push_back({.name = f.name, .kind = f.kind, .width = f.width, .height = f.height});
  }
  for (const ParticleTexture& t : kParticleTextures) {
    out.push_back({.name = t.name, .width = t.width, .height = t.height, .family = AssetFamily::kParticleTexture});
  }
  for (int c = 1; c <= kCaseCount; ++c) {
    for (int l = 1; l <= kLevelsPerCase; ++l) {
      out.push_back({.name = level_prefix(c, l) + "-bg.png",
                     .width = kScreenWidth,
                     .height = kScreenHeight,
                     .family = AssetFamily::kLevelBackground,
                     .case_number = c,
                     .level_number = l});
    }
  }
  for (const ObjectSet& set : kObjectSets) {
    const std::string prefix = level_prefix(set.case_number, set.level_number);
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
  for (int k = 1; k <= kDecoyCount; ++k) {
    int w = 0, h = 0;
    decoy_size(k, &w, &h);
    out.push_back({.name = "other" + std::to_string(k) + ".png",
                   .width = w,
                   .height = h,
                   .family = AssetFamily::kDecoy,
                   .number = k});
  }
  for (const PieceSize& p : kPieceSizes) {
    out.push_back({.name = piece_prefix(p.family) + std::to_string(p.number) + ".png",
                   .width = p.width,
                   .height = p.height,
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

std::span<const ObjectSet> object_sets() { return kObjectSets; }

std::span<const PuzzlePiece> puzzle_pieces() { return kPuzzlePieces; }

}  // namespace dusk::assets
