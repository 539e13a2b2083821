#include "game/level/search_level.h"

#include "engine/log.h"
#include "game/app/navigation.h"

namespace dusk::game {

SearchLevel::SearchLevel(Director& director, const LevelRecord& record)
    : SearchScene(director, search_content(record)), record_(record) {}

std::unique_ptr<Scene> SearchLevel::exit_scene() { return level_selection_scene(director(), record_.level_selection); }

std::unique_ptr<Scene> SearchLevel::replay_scene() {
  return search_level_scene(director(), record_.case_number, record_.level);
}

std::unique_ptr<Scene> search_level_scene(Director& director, int case_number, int level) {
  if (find_level_record(case_number, level)) {
    switch (2 * (case_number - 1) + level) {
      case 1: return case1_level1::scene(director);
      case 2: return case1_leevl2::scene(director);
      case 3: return case2_level1::scene(director);
      case 4: return case2_level2::scene(director);
      case 5: return case3_level1::scene(director);
      case 6: return case3_level2::scene(director);
      case 7: return case4_level1::scene(director);
      case 8: return case4_level2::scene(director);
      case 9: return case5_level1::scene(director);
      case 10: return case5_level2::scene(director);
      default: break;
    }
  }
  log_format(director.logger(), "search level: there is no level %d of case %d", level, case_number);
  return nullptr;
}

}  // namespace dusk::game
