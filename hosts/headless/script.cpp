/*
 * Plays parsed commands on the headless host through the shared replay player.
 */
#include "hosts/headless/script.h"

namespace dusk::headless {

bool run_script(HeadlessHost& host, const std::vector<Command>& commands) { return kit::play_replay(host, commands); }

}  // namespace dusk::headless
