#pragma once

// Every file the game loads, with what it is and, for images, the pixel size the layout was
// tuned for. The generator draws placeholders at these sizes, the asset checker compares a
// studio's folder against it, and `--list-assets` prints it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace dusk::assets {

enum class AssetKind { kImage, kSound, kParticles, kFont };

// Which family a file belongs to; numbered families carry their numbers in AssetEntry.
enum class AssetFamily {
  kSingle,           // a one-off file: button, title, panel, sound, ...
  kLevelBackground,  // "case-N-level-M-bg.png"
  kObject,           // "case-N-level-M-obb-K.png", a hidden object
  kSilhouette,       // "case-N-level-M-panel-obb-K.png", its outline in the panel
  kDecoy,            // "otherK.png"
  kPuzzlePiece,      // "part-K.png", a puzzle task's picture
  kEvidencePiece,    // "evidence-part-K.png", a sentence task's picture
  kSentencePiece,    // "sentence-part-K.png", a sentence task's words
  kParticleTexture,  // an image named inside a particle list rather than by the game's code
};

struct AssetEntry {
  std::string name;  // file name relative to the asset root, exactly as the game spells it
  AssetKind kind = AssetKind::kImage;
  int width = 0;  // images only
  int height = 0;
  AssetFamily family = AssetFamily::kSingle;
  int case_number = 0;   // levels and their objects: 1..5
  int level_number = 0;  // 1, 2, or 3 for the finale
  int number = 0;        // numbered families: 1-based
};

// The whole manifest, in a stable order (built once, on first use).
const std::vector<AssetEntry>& asset_manifest();
// Just the names, in manifest order, for `--list-assets`.
std::vector<std::string> asset_names();
// The entry of one file, or nullptr when the game never loads it.
const AssetEntry* find_asset(std::string_view name);
const char* asset_kind_name(AssetKind kind);

// Font the engine resolves " Arial" to; it sits at the asset root.
inline constexpr std::string_view kFontFileName = "LiberationSans-Regular.ttf";

// Design-space geometry the sizes are derived from, taken from the game's own records
// (the case book, game/cases/case_book.h).
using DesignPoint = Vec2;
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// One family of hidden-object images ("<image_family>-obb-K.png" and its silhouettes), with
// the places of the level or finale that first shows it. A level that borrows another's
// images (case 3 level 1 shows those of case 2 level 1) adds no set of its own.
struct ObjectSet {
  int case_number;
  int level_number;  // 1, 2, or 3 for the finale
  std::string_view image_family;
  std::span<const DesignPoint, 10> positions;  // design point of object K at index K - 1
};
// In case order, each case's levels before its finale.
std::span<const ObjectSet> object_sets();

// One draggable piece of a finale puzzle and the slot it belongs in.
struct PuzzlePiece {
  AssetFamily family;
  int number;              // image number: "part-N.png", "evidence-part-N.png", "sentence-part-N.png"
  std::string_view image;  // the piece's file name, as the game's puzzle table spells it
  DesignPoint slot;
  DesignPoint start;
};
// Every case record's pieces in case order, each picture before its sentence, in the game's
// piece order.
std::span<const PuzzlePiece> puzzle_pieces();

}  // namespace dusk::assets
