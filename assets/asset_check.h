#pragma once

// Compares an asset folder with the manifest, so a studio dropping in real art learns what is
// missing, broken or drawn at a size the layout was not made for.

#include <filesystem>
#include <string>
#include <vector>

namespace dusk::assets {

enum class AssetProblemKind {
  kMissing,     // no such file
  kUnreadable,  // not a file of its kind: undecodable image, no MP3 frames, bad plist, no font
  kOddlySized,  // an image more than twice or less than half the manifest's width or height
};

struct AssetProblem {
  std::string name;
  AssetProblemKind kind = AssetProblemKind::kMissing;
  std::string detail;
};

// One problem per file at most, in manifest order; empty when the folder is complete.
std::vector<AssetProblem> check_assets(const std::filesystem::path& dir);

// One line for a report: "missing: play.png", "oddly sized: play.png is 40x40, expected ...".
std::string describe(const AssetProblem& problem);

}  // namespace dusk::assets
