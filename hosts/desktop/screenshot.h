#pragma once

#include <string>

#include "engine/ports/log.h"

namespace dusk::desktop {

// Writes the current colour buffer (width x height from the lower left) to a PNG, opaque and
// in image row order. Call before the buffers are swapped. False, with a log line, on failure.
bool save_screenshot(const std::string& path, int width, int height, Log& log);

}  // namespace dusk::desktop
