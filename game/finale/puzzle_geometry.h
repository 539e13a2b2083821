#pragma once

#include <array>
#include <string_view>

#include "engine/base/geometry.h"

// The loose pieces of the assembly tasks: where each starts and where it belongs (design
// points). The pieces of a case are fields of its record (case_records.h). The images decide
// how near a drop must come: a piece is placed when its box meets its slot.
namespace dusk::game {

struct PieceSpot {
  std::string_view image;  // the piece and its slot show the same image
  Vec2 slot;
  Vec2 start;
};

// An assembly task opens on a picture of five pieces; the sentence task then has a sentence of
// four.
inline constexpr int kPicturePieceCount = 5;
inline constexpr int kSentencePieceCount = 4;
using PicturePieces = std::array<PieceSpot, kPicturePieceCount>;
using SentencePieces = std::array<PieceSpot, kSentencePieceCount>;

// A std::array pads a short list with empty entries; this catches a dropped row.
template <std::size_t N>
constexpr bool every_piece_named(const std::array<PieceSpot, N>& pieces) {
  for (const PieceSpot& p : pieces)
    if (p.image.empty()) return false;
  return true;
}

}  // namespace dusk::game
