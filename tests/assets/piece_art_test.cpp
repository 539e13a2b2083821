// The pieces of the two picture puzzles and of the sentence as a player sees them: placed in
// their slots they make one picture with no hole and no seam, loose they are separate parts of
// it with clean edges, and the sentence's slips are cut straight and typed in one size.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "tests/assets/drawn_words.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kSet = DUSK_TEST_ASSETS_DIR;

// One piece's image where its slot puts it on the screen (pixels, y down).
struct Placed {
  std::string name;
  int left = 0, top = 0, w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at_screen(int x, int y) const {
    if (x < left || y < top || x >= left + w || y >= top + h) return nullptr;
    return &rgba[(static_cast<std::size_t>(y - top) * w + (x - left)) * 4];
  }
};

std::vector<Placed> placed(AssetFamily family) {
  std::vector<Placed> out;
  for (const PuzzlePiece& p : puzzle_pieces()) {
    if (p.family != family) continue;
    Placed q;
    q.name = std::string(p.image);
    int n = 0;
    stbi_uc* data = stbi_load((kSet / q.name).c_str(), &q.w, &q.h, &n, 4);
    if (!data) {
      ADD_FAILURE() << q.name << " does not decode";
      continue;
    }
    q.rgba.assign(data, data + static_cast<std::size_t>(q.w) * q.h * 4);
    stbi_image_free(data);
    q.left = static_cast<int>(std::lround(p.slot.x - q.w / 2.0f));
    q.top = static_cast<int>(std::lround(kScreenHeight - p.slot.y - q.h / 2.0f));
    out.push_back(std::move(q));
  }
  return out;
}

// Opaque pixels of piece k that no other placed piece shows.
int own_pixels(const std::vector<Placed>& pieces, std::size_t k) {
  int own = 0;
  const Placed& p = pieces[k];
  for (int y = p.top; y < p.top + p.h; ++y) {
    for (int x = p.left; x < p.left + p.w; ++x) {
      if (p.at_screen(x, y)[3] == 0) continue;
      bool shared = false;
      for (std::size_t j = 0; j < pieces.size() && !shared; ++j) {
        const std::uint8_t* o = j == k ? nullptr : pieces[j].at_screen(x, y);
        shared = o && o[3] != 0;
      }
      own += !shared;
    }
  }
  return own;
}

// Case 3's photograph and case 5's evidence picture.
TEST(PieceArt, PlacedPiecesMakeOnePictureWithNoHoleOrSeamAndLoosePiecesShareNone) {
  for (AssetFamily family : {AssetFamily::kPuzzlePiece, AssetFamily::kEvidencePiece}) {
    const std::vector<Placed> pieces = placed(family);
    ASSERT_EQ(pieces.size(), 5u);
    int x0 = kScreenWidth, y0 = kScreenHeight, x1 = 0, y1 = 0;
    for (const Placed& p : pieces) {
      x0 = std::min(x0, p.left), y0 = std::min(y0, p.top);
      x1 = std::max(x1, p.left + p.w), y1 = std::max(y1, p.top + p.h);
    }
    int holes = 0, seams = 0, soft = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* first = nullptr;
        bool under_a_slot = false;
        for (const Placed& p : pieces) {
          const std::uint8_t* c = p.at_screen(x, y);
          if (!c) continue;
          under_a_slot = true;
          soft += c[3] != 0 && c[3] != 255;
          if (c[3] == 0) continue;
          if (!first) first = c;
          for (int i = 0; i < 3; ++i) seams += std::abs(c[i] - first[i]) > 2;
        }
        holes += under_a_slot && !first;
      }
    }
    const std::string which = pieces.front().name;
    EXPECT_EQ(holes, 0) << which << ": pixels under a slot that no placed piece covers";
    EXPECT_EQ(seams, 0) << which << ": pixels where two placed pieces show different colours";
    EXPECT_EQ(soft, 0) << which << ": cut edges are straight, each pixel wholly in a piece or out";
    // Loose, each piece is its own part of the picture: what it shares with the others is
    // the thin overlap that keeps the placed picture closed, not a copy of their picture.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      int opaque = 0;
      for (std::size_t i = 3; i < pieces[k].rgba.size(); i += 4) opaque += pieces[k].rgba[i] != 0;
      EXPECT_GT(opaque, pieces[k].w * pieces[k].h / 5) << pieces[k].name << " is nearly empty";
      EXPECT_GT(own_pixels(pieces, k), opaque * 8 / 10) << pieces[k].name << " repeats its neighbours' picture";
    }
  }
}

TEST(PieceArt, SentenceSlipsAreCutStraightAndTypedInOneSize) {
  const std::vector<Placed> slips = placed(AssetFamily::kSentencePiece);
  ASSERT_EQ(slips.size(), 4u);
  std::vector<float> sizes;
  for (const Placed& s : slips) {
    int clear = 0;
    for (std::size_t i = 3; i < s.rgba.size(); i += 4) clear += s.rgba[i] != 255;
    EXPECT_EQ(clear, 0) << s.name << " has a rounded or clear edge: a slip is cut straight from the strip";
    const std::vector<DrawnLine> words = words_of(s.name);
    ASSERT_EQ(words.size(), 1u) << s.name;
    sizes.push_back(words.front().px);
  }
  EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end()));
}

}  // namespace
}  // namespace dusk::assets
