#include "game/app/progress.h"

namespace dusk::game {

bool is_music_on = true;

std::int32_t case1_var = 1, case2_var = 1, case3_var = 1, case4_var = 1, case5_var = 1;
std::int32_t case1_level1_var = 1, case2_level1_var = 1, case3_level1_var = 1, case4_level1_var = 1,
             case5_level1_var = 1;
std::int32_t case1_level2_var = 1, case2_level2_var = 1, case3_level2_var = 1, case4_level2_var = 1,
             case5_level2_var = 1;

SettingsStore* check_lock = nullptr;

namespace {
std::int32_t* const kCaseWords[5] = {&case1_var, &case2_var, &case3_var, &case4_var, &case5_var};
std::int32_t* const kLevel1Words[5] = {&case1_level1_var, &case2_level1_var, &case3_level1_var, &case4_level1_var,
                                       &case5_level1_var};
std::int32_t* const kLevel2Words[5] = {&case1_level2_var, &case2_level2_var, &case3_level2_var, &case4_level2_var,
                                       &case5_level2_var};
constexpr const char* kCaseKeys[5] = {"case1", "case2", "case3", "case4", "case5"};
constexpr const char* kLevelKeys[10] = {"level1", "level2", "level3", "level4", "level5",
                                        "level6", "level7", "level8", "level9", "level10"};

int clamp_case(int n) { return n < 1 ? 1 : (n > 5 ? 5 : n); }
}  // namespace

std::int32_t& case_word(int n) { return *kCaseWords[clamp_case(n) - 1]; }
std::int32_t& level1_word(int n) { return *kLevel1Words[clamp_case(n) - 1]; }
std::int32_t& level2_word(int n) { return *kLevel2Words[clamp_case(n) - 1]; }

const char* case_key(int n) { return kCaseKeys[clamp_case(n) - 1]; }
const char* level_key(int case_number, int level) {
  return kLevelKeys[2 * (clamp_case(case_number) - 1) + (level == 2 ? 1 : 0)];
}

void write_progress_key(Director& director, const char* key) {
  check_lock = &director.store();
  check_lock->set_int(key, 1);
  if (!check_lock->flush()) {
    log_format(director.logger(), "store: could not save \"%s\"; it is kept and saved at the next flush", key);
  }
}

int read_progress_key(Director& director, const char* key) { return director.store().get_int(key, 0); }

void reset_progress() {
  is_music_on = true;
  for (int i = 0; i < 5; ++i) *kCaseWords[i] = *kLevel1Words[i] = *kLevel2Words[i] = 1;
  check_lock = nullptr;
}

}  // namespace dusk::game
