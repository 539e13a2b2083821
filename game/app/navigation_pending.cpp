// Screens whose modules have not landed yet. Each module's owner deletes its function here
// when the real one lands; the file goes when it is empty.
#include "engine/log.h"
#include "game/app/navigation.h"

namespace dusk::game {

std::unique_ptr<Scene> finale_scene(Director& director, int case_number) {
  log_format(director.logger(), "the finale of case %d is not built yet", case_number);
  return nullptr;
}

}  // namespace dusk::game
