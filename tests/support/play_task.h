#pragma once

#include <optional>

#include "game/finale/evidence_task.h"

namespace dusk::test {

// Plays an evidence task to its outcome by its own solve steps, touching through `tap(Vec2)`
// and `drag(Vec2 from, Vec2 to)`. Returns the delay of the verdict timer that the last touch
// armed, or nothing when the task stops moving on: every task is done in well under 40
// touches.
template <class Tap, class Drag>
std::optional<double> play_task(const game::EvidenceTask& task, Tap tap, Drag drag) {
  for (int touches = 0; touches < 40; ++touches) {
    const auto touch = task.next_solve_touch();
    if (!touch) return task.verdict_delay();
    if (touch->drag_to)
      drag(touch->at, *touch->drag_to);
    else
      tap(touch->at);
  }
  return std::nullopt;
}

}  // namespace dusk::test
