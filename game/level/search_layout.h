#pragma once

#include <array>

#include "engine/base/geometry.h"

// Fixed places of the search screen, the same in every level and finale (design points).
namespace dusk::game {

// The five slots of the panel, and the waiting places of the silhouettes that are off the
// panel: ten times the x of the slot they take.
inline constexpr std::array<Vec2, 5> kPanelSlots{{{253, 722}, {380, 722}, {514, 722}, {644, 722}, {774, 722}}};
inline constexpr std::array<Vec2, 5> kWaitingSlots{{{2530, 722}, {3800, 722}, {5140, 722}, {6440, 722}, {7740, 722}}};

// The decoy positions; a scene uses the first N, in this order.
inline constexpr std::array<Vec2, 30> kDecoyPoints{{
    {252.433182f, 497.732727f}, {931.424927f, 219.19696f},  {658.725769f, 225.195694f}, {808.531982f, 191.229889f},
    {530.968994f, 456.795441f}, {471.143768f, 333.010773f}, {603.926514f, 282.1026f},   {296.369843f, 509.730194f},
    {377.271698f, 327.984802f}, {425.099426f, 393.889801f}, {244.488922f, 276.103851f}, {139.592148f, 284.129181f},
    {71.660545f, 393.889801f},  {80.577583f, 524.645996f},  {202.497787f, 568.582642f}, {881.489563f, 122.406586f},
    {502.110199f, 166.262192f}, {150.616852f, 203.227356f}, {316.311584f, 262.160858f}, {433.205841f, 266.132996f},
    {539.885986f, 394.862579f}, {609.763123f, 611.54657f},  {480.060791f, 630.515503f}, {733.628906f, 465.793549f},
    {998.22168f, 508.676392f},  {813.557922f, 592.577576f}, {953.312195f, 582.606689f}, {888.46106f, 422.829651f},
    {711.579468f, 598.576294f}, {719.685852f, 260.134277f},
}};
static_assert(kDecoyPoints.size() == 30);

// Result placements (time-up and the win).
inline constexpr Vec2 kScreenCentre{512, 384};
inline constexpr Vec2 kResultTitlePlace{512, 440};
inline constexpr Vec2 kLevelButtonPlace{450, 320};
inline constexpr Vec2 kReplayButtonPlace{575, 320};

// The hint area and its caption.
inline constexpr Vec2 kHintButtonPlace{925, 700};

}  // namespace dusk::game
