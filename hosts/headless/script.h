#pragma once

#include <vector>

#include "hosts/headless/host.h"
#include "hosts/kit/replay.h"

namespace dusk::headless {

using kit::Command;
using kit::parse_script;
using kit::ScriptError;

// Runs commands on the headless host: `dump` and `store` write node/key lines to the trace.
// Returns false when a `quit` ended the run early.
bool run_script(HeadlessHost& host, const std::vector<Command>& commands);

}  // namespace dusk::headless
