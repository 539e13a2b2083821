#pragma once

// Generated sounds, encoded as real MP3 with libmp3lame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::assets {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] for one of the game's sound files; empty for a name it has no sound
// for.
std::vector<float> synthesize(std::string_view file_name);

// CBR mono MP3 with no tags, so it starts with a frame header. Empty on an encoder failure,
// with the reason in `error`.
std::vector<std::uint8_t> encode_mp3(const std::vector<float>& samples, int kbps, std::string* error);

}  // namespace dusk::assets
