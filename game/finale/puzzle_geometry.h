#pragma once

#include <array>
#include <string_view>

#include "engine/base/geometry.h"

// Where the loose pieces of the finale puzzles start and where each belongs (design points).
// The images decide how near a drop must come: a piece is placed when its box meets its slot.
namespace dusk::game {

struct PieceSpot {
  std::string_view image;  // the piece and its slot show the same image
  Vec2 slot;
  Vec2 start;
};

// Case 3: the five-piece picture.
inline constexpr std::array<PieceSpot, 5> kCase3Picture = {{
    {"part-1.png", {453.147552f, 492.706787f}, {720, 560}},
    {"part-2.png", {557.882202f, 499.678284f}, {770, 350}},
    {"part-3.png", {527.88855f, 463.766937f}, {200, 280}},
    {"part-4.png", {470.008881f, 316.06839f}, {610, 250}},
    {"part-5.png", {524.970215f, 411.886017f}, {230, 530}},
}};

// Case 5, first stage: the evidence picture.
inline constexpr std::array<PieceSpot, 5> kCase5Picture = {{
    {"evidence-part-1.png", {469.036102f, 506.730835f}, {720, 560}},
    {"evidence-part-2.png", {546.857483f, 512.729553f}, {770, 350}},
    {"evidence-part-3.png", {532.91449f, 496.759979f}, {200, 400}},
    {"evidence-part-4.png", {542.966431f, 415.858124f}, {610, 350}},
    {"evidence-part-5.png", {481.033569f, 431.827728f}, {230, 530}},
}};

// Case 5, second stage: the sentence. The slots stand in one row at y 230, so read from left
// to right the parts come in the order 3, 4, 1, 2.
inline constexpr std::array<PieceSpot, 4> kCase5Sentence = {{
    {"sentence-part-3.png", {250, 230}, {158, 182}},
    {"sentence-part-4.png", {400, 230}, {508, 172}},
    {"sentence-part-1.png", {550, 230}, {336, 278}},
    {"sentence-part-2.png", {700, 230}, {336, 175}},
}};

// A std::array pads a short list with empty entries; these checks catch a dropped row.
template <std::size_t N>
constexpr bool every_piece_named(const std::array<PieceSpot, N>& pieces) {
  for (const PieceSpot& p : pieces)
    if (p.image.empty()) return false;
  return true;
}
static_assert(every_piece_named(kCase3Picture));
static_assert(every_piece_named(kCase5Picture));
static_assert(every_piece_named(kCase5Sentence));

}  // namespace dusk::game
