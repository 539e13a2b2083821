#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/sprite.h"
#include "game/finale/finale_scene.h"
#include "game/finale/puzzle_geometry.h"
#include "game/level/numbered.h"

// Loose pieces dragged onto invisible slots: the puzzle and both stages of the sentence task.
// A piece's state word is 0 idle, 1 being dragged, 2 placed. A piece never snaps on release:
// a touch that begins inside a piece whose box meets its own slot's box places it.
namespace dusk::game {

enum PieceState : std::int32_t { kPieceIdle = 0, kPieceDragged = 1, kPiecePlaced = 2 };

template <std::size_t N>
struct PieceSet {
  Numbered<Sprite*, N>& slots;
  Numbered<Sprite*, N>& pieces;
  Numbered<std::int32_t, N>& state;
};

// Builds one sprite per spot, parked, named "<member>[i]"; `after` runs after each is added
// (the sentence task's build traces).
template <std::size_t N, class After>
void build_parked(FinaleScene& s, Numbered<Sprite*, N>& into, const char* member, const std::array<PieceSpot, N>& spots,
                  After after) {
  for (int i = 1; i <= static_cast<int>(N); ++i) {
    into[i] =
        s.add_parked(std::string(member) + "[" + std::to_string(i) + "]", spots[static_cast<std::size_t>(i - 1)].image);
    after(i);
  }
}

// Slots at their places (their visibility unchanged), pieces at their starts.
template <std::size_t N>
void lay_out(FinaleScene& s, const PieceSet<N>& set, const std::array<PieceSpot, N>& spots) {
  for (int i = 1; i <= static_cast<int>(N); ++i) {
    const PieceSpot& spot = spots[static_cast<std::size_t>(i - 1)];
    s.place(set.slots[i], spot.slot.x, spot.slot.y);
    s.place(set.pieces[i], spot.start.x, spot.start.y);
  }
}

// Touch begin. A touch over several pieces takes each of them; parked pieces are out of
// reach. Placing shows the slot at full opacity (the sentence slots were faint).
template <std::size_t N>
void touch_pieces(FinaleScene& s, const PieceSet<N>& set) {
  for (int i = 1; i <= static_cast<int>(N); ++i) {
    if (!s.touched(set.pieces[i])) continue;
    set.state[i] = kPieceDragged;
    if (set.pieces[i]->bounding_box().intersects(set.slots[i]->bounding_box())) {
      set.state[i] = kPiecePlaced;
      set.slots[i]->set_visible(true);
      set.slots[i]->set_opacity(255);
      FinaleScene::park_node(set.pieces[i]);
    }
  }
}

// Touch move: every piece being dragged is centred on the point.
template <std::size_t N>
void drag_pieces(FinaleScene& s, const PieceSet<N>& set) {
  for (int i = 1; i <= static_cast<int>(N); ++i)
    if (set.state[i] == kPieceDragged) set.pieces[i]->set_position(s.touch());
}

// Touch end: dragged pieces stay where they were dropped.
template <std::size_t N>
void release_pieces(const PieceSet<N>& set) {
  for (int i = 1; i <= static_cast<int>(N); ++i)
    if (set.state[i] == kPieceDragged) set.state[i] = kPieceIdle;
}

template <std::size_t N>
bool all_placed(const Numbered<std::int32_t, N>& state) {
  for (std::int32_t w : state)
    if (w != kPiecePlaced) return false;
  return true;
}

// The solver's next touch on a set: the first piece not yet placed is dropped onto its slot,
// then tapped there, which places it. (A state above "placed" marks a finished set.)
template <std::size_t N>
std::optional<EvidenceTask::SolveTouch> next_piece_touch(const Numbered<Sprite*, N>& slots,
                                                         const Numbered<Sprite*, N>& pieces,
                                                         const Numbered<std::int32_t, N>& state) {
  for (int i = 1; i <= static_cast<int>(N); ++i) {
    if (state[i] >= kPiecePlaced) continue;
    const Vec2 piece = pieces[i]->position();
    if (pieces[i]->bounding_box().intersects(slots[i]->bounding_box())) return EvidenceTask::SolveTouch{piece, {}};
    return EvidenceTask::SolveTouch{piece, slots[i]->position()};
  }
  return std::nullopt;
}

// The last piece is placed: the picked side's outcome label shows at once and its verdict
// follows `verdict_delay` later (the assembly cannot be failed; the pick alone decides).
inline void show_outcome(FinaleScene& s, double verdict_delay) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    if (!s.picked(side)) continue;
    s.place(s.outcome_label(side), 512, 384);
    s.arm_verdict(side, verdict_delay, verdict_delay);
  }
}

}  // namespace dusk::game
