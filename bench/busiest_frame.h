#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "autoplay/solver.h"
#include "engine/scene/particles.h"
#include "game/app/navigation.h"
#include "game/finale/finale_scene.h"

// The busiest frame the game draws: case 5's finale (thirty decoys) right after two finds
// and two hints, so two star bursts, two flower showers, two flights and two pulses run at
// once over the whole crime scene with its countdown. It is reached through real taps, on
// any host that offers director(), frames() and tap() in design points.
namespace dusk::bench {

inline constexpr int kBusiestCase = 5;
// A find blocks object taps until its silhouette dims, 0.6 s later.
inline constexpr int kFramesBetweenFinds = 36;

// What the busiest frame holds, for the counters and for checking the state was reached.
struct FrameLoad {
  std::size_t decoys = 0;
  std::size_t emitters = 0;
  std::size_t particles = 0;
  std::size_t actions = 0;
};

inline FrameLoad frame_load(const game::FinaleScene& f) {
  FrameLoad load;
  for (const auto& c : f.children()) {
    if (c->name().starts_with("decoys[")) ++load.decoys;
    if (const auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) {
      ++load.emitters;
      load.particles += e->live_count();
    }
    load.actions += c->running_action_count();
  }
  return load;
}

// Case `case_number`'s finale, running, its decoys placed; null with the reason otherwise.
// The old running scene is replaced (and released) on the way.
template <class Host>
game::FinaleScene* start_finale(Host& host, int case_number, std::string* error) {
  Director& d = host.director();
  d.replace_scene(game::finale_scene(d, case_number));
  host.frames(2);  // the swap, then the first frame places the decoys
  Scene* scene = d.running_scene();
  auto* f = scene ? dynamic_cast<game::FinaleScene*>(scene->layer()) : nullptr;
  if (!f) *error = "case " + std::to_string(case_number) + "'s finale did not start";
  return f;
}

template <class Host>
void tap_node(Host& host, const Node* n) {
  host.tap(n->position().x, n->position().y);
}

template <class Host>
void tap_object(Host& host, const game::FinaleScene& f, int k) {
  const Vec2 p = autoplay::object_point(f.content(), k);
  host.tap(p.x, p.y);
}

// Both hints, then both finds (object 1 after the first hint, object 2 after the second),
// one frame each time: the pulse and the flower go to the first unfound object, the star
// burst and the flight to the found one. Returns the finale one frame after the last taps.
template <class Host>
game::FinaleScene* hints_and_finds(Host& host, int case_number, std::string* error) {
  game::FinaleScene* f = start_finale(host, case_number, error);
  if (!f) return nullptr;
  tap_node(host, f->hint_button);
  tap_object(host, *f, 1);
  host.frames(kFramesBetweenFinds);
  tap_node(host, f->hint_button);
  tap_object(host, *f, 2);
  host.frames(1);
  const FrameLoad load = frame_load(*f);
  if (f->found[1] != 1 || f->found[2] != 1 || f->hints_left != 0 || load.emitters != 4 ||
      load.decoys != static_cast<std::size_t>(f->content().decoy_count)) {
    *error = "the finale did not reach its busiest state (finds " + std::to_string(f->found[1]) + "," +
             std::to_string(f->found[2]) + ", hints left " + std::to_string(f->hints_left) + ", emitters " +
             std::to_string(load.emitters) + ", decoys " + std::to_string(load.decoys) + ")";
    return nullptr;
  }
  return f;
}

// The finale in its busiest state, or null with the reason in `error`.
template <class Host>
game::FinaleScene* build_busiest_state(Host& host, std::string* error) {
  return hints_and_finds(host, kBusiestCase, error);
}

// The busiest state lasts while the latest find's star burst is alive.
inline bool still_busiest(const game::FinaleScene& f) { return f.sparkle && f.sparkle->active(); }

}  // namespace dusk::bench
