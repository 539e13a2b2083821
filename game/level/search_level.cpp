/*
 * Binds one level record to the shared search scene and supplies the scenes that follow it: its
 * case's level selection on exit, a new scene from the same record on replay.
 */
#include "game/level/search_level.h"

#include "engine/ports/log.h"
#include "game/app/navigation.h"

namespace dusk::game {

SearchLevel::SearchLevel(Director& director, const LevelRecord& record)
    : SearchScene(director, search_content(record)), record_(record) {}

std::unique_ptr<Scene> SearchLevel::exit_scene() { return level_selection_scene(director(), place().case_number); }

std::unique_ptr<Scene> SearchLevel::replay_scene() { return make_scene<SearchLevel>(director(), record_); }

std::unique_ptr<Scene> search_level_scene(Director& director, int case_number, int level) {
  // A pair outside the game's shape finds no record, so it is logged and the caller gets null.
  if (const LevelRecord* r = find_level_record(case_number, level)) return make_scene<SearchLevel>(director, *r);
  log_format(director.logger(), "search level: there is no level %d of case %d", level, case_number);
  return nullptr;
}

}  // namespace dusk::game
