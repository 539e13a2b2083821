#pragma once

#include <array>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"
#include "game/level/numbered.h"

// Where the ten hidden objects of a search lie in its picture (design points), for the
// search levels and the finales alike.
namespace dusk::game {

using ObjectLayout = Numbered<Vec2, kObjectCount>;

// clang-format off
// The search levels' layouts; five serve the ten levels, and A also the finale of case 4.
inline constexpr ObjectLayout kLayoutA{std::array<Vec2, kObjectCount>{{
    {788.590271f, 282.1026f}, {594.847351f, 427.855591f}, {335.280548f, 429.801147f}, {534.860046f, 555.612427f},
    {997.248901f, 124.352119f}, {284.372375f, 369.975922f}, {608.790344f, 348.007599f}, {495.949341f, 488.73465f},
    {781.618774f, 113.408485f}, {54.79924f, 119.407219f}
}}};
inline constexpr ObjectLayout kLayoutB{std::array<Vec2, kObjectCount>{{
    {193.58075f, 253.162766f}, {30.804306f, 194.229263f}, {804.64093f, 283.075378f}, {432.233063f, 190.257126f},
    {732.656128f, 421.856873f}, {71.660545f, 376.947449f}, {991.250183f, 243.191895f}, {509.081696f, 233.139969f},
    {331.389496f, 216.197586f}, {307.394562f, 330.011414f}
}}};
inline constexpr ObjectLayout kLayoutC{std::array<Vec2, kObjectCount>{{
    {662.778992f, 156.291321f}, {760.704224f, 115.354019f}, {343.224823f, 194.229263f}, {35.830273f, 120.37999f},
    {760.542114f, 329.038635f}, {992.2229f, 114.381256f}, {927.371765f, 445.851807f}, {252.433182f, 168.288788f},
    {667.642822f, 561.611145f}, {680.775146f, 395.916412f}
}}};
inline constexpr ObjectLayout kLayoutD{std::array<Vec2, kObjectCount>{{
    {487.032288f, 493.76062f}, {29.669411f, 465.793549f}, {154.507919f, 526.672607f}, {314.203918f, 576.607971f},
    {512.972778f, 209.226089f}, {674.776428f, 323.039886f}, {488.977844f, 628.488892f}, {410.183655f, 403.860657f},
    {1006.165955f, 280.075989f}, {586.903076f, 534.697937f}
}}};
inline constexpr ObjectLayout kLayoutE{std::array<Vec2, kObjectCount>{{
    {523.997437f, 462.794159f}, {708.661194f, 213.198227f}, {659.698547f, 553.585815f}, {945.367981f, 295.072845f},
    {858.467407f, 454.768829f}, {486.05954f, 153.291962f}, {362.355927f, 124.352119f}, {753.732727f, 178.259659f},
    {854.414185f, 603.52124f}, {909.375549f, 267.105774f}
}}};

// clang-format on

// A layout with one object moved.
constexpr ObjectLayout with_object_at(ObjectLayout layout, int k, Vec2 p) {
  layout[k] = p;
  return layout;
}

// clang-format off
// The finales' own layouts: case 5's finale uses case 1's, case 3's uses case 2's.
inline constexpr ObjectLayout kFinaleLayout1{std::array<Vec2, kObjectCount>{{
    {631.812561f, 282.1026f}, {262.322998f, 475.764404f}, {193.58075f, 128.324249f}, {494.976562f, 470.738434f},
    {371.272949f, 333.010773f}, {863.493347f, 136.349594f}, {697.798584f, 129.378082f}, {180.44838f, 624.516785f},
    {512.972778f, 196.255859f}, {848.415466f, 394.862579f}
}}};
inline constexpr ObjectLayout kFinaleLayout2{std::array<Vec2, kObjectCount>{{
    {940.34198f, 230.221664f}, {988.331848f, 164.31665f}, {447.148834f, 487.761871f}, {414.236847f, 256.16214f},
    {32.74984f, 258.107666f}, {844.524353f, 349.953125f}, {494.003815f, 428.828369f}, {669.750488f, 588.605469f},
    {242.381256f, 318.013947f}, {368.192535f, 317.041168f}
}}};
// clang-format on

}  // namespace dusk::game
