#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/director.h"

// Every position and size of the game is authored in a 1024 x 768 landscape space.
namespace dusk::game {

inline constexpr float kDesignWidth = 1024.0f;
inline constexpr float kDesignHeight = 768.0f;

// Nodes are taken out of play by moving them here (a window point, not scaled).
inline constexpr Vec2 kParked{2000.0f, 2000.0f};

inline float design_scale_x(const Director& d) { return d.win_size().width / kDesignWidth; }
inline float design_scale_y(const Director& d) { return d.win_size().height / kDesignHeight; }
// One factor for both axes: the mean of the two.
inline float uniform_design_scale(const Director& d) { return (design_scale_x(d) + design_scale_y(d)) / 2.0f; }
inline Vec2 design_point(const Director& d, float x, float y) { return {design_scale_x(d) * x, design_scale_y(d) * y}; }

}  // namespace dusk::game
