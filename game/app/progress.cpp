/*
 * Keeps the process-wide sound flag and unlock words, and reads and writes the stored progress
 * keys. Words and key texts are picked by the same clamped case and level numbers, so a word and
 * its key sit at the same index. The two sides are otherwise separate: write_progress_key changes
 * the store but no word, and assigning a word saves nothing.
 */
#include "game/app/progress.h"

#include <array>
#include <iterator>
#include <string_view>

#include "engine/ports/log.h"
#include "engine/ports/settings_store.h"

namespace dusk::game {

bool is_music_on = true;

namespace {
template <std::size_t N>
constexpr std::array<std::int32_t, N> all_ones() {
  std::array<std::int32_t, N> words{};
  words.fill(1);
  return words;
}
}  // namespace

std::array<std::int32_t, kCaseCount> case_words = all_ones<kCaseCount>();
std::array<std::int32_t, kSearchLevelCount> level_words = all_ones<kSearchLevelCount>();

SettingsStore* check_lock = nullptr;

namespace {
// "case3", "level10": a stem and a number, made at compile time so a key is a plain C string.
struct KeyText {
  char chars[16] = {};
};
// The array starts zeroed, which supplies the terminator, so stem and digits together may take at
// most 15 characters. Digits come out last first and are copied back in reverse: 10 gives '0', '1'
// and then "10".
constexpr KeyText numbered_key(std::string_view stem, int n) {
  KeyText key;
  std::size_t at = 0;
  for (char c : stem) key.chars[at++] = c;
  char digits[8] = {};
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) key.chars[at++] = digits[--count];
  return key;
}
template <int N>
constexpr std::array<KeyText, N> numbered_keys(std::string_view stem) {
  std::array<KeyText, N> keys{};
  for (int i = 0; i < N; ++i) keys[static_cast<std::size_t>(i)] = numbered_key(stem, i + 1);
  return keys;
}
constexpr auto kCaseKeys = numbered_keys<kCaseCount>("case");
constexpr auto kLevelKeys = numbered_keys<kSearchLevelCount>("level");
static_assert(std::string_view(numbered_key("level", 10).chars) == "level10" &&
              std::string_view(kCaseKeys[0].chars) == "case1");

// Out-of-range numbers land on the nearest valid one: with two levels per case, level 3 of case 1
// becomes level 2, index 1.
int clamp(int v, int hi) { return v < 1 ? 1 : (v > hi ? hi : v); }
std::size_t level_slot(int case_number, int level) {
  return static_cast<std::size_t>(level_index(clamp(case_number, kCaseCount), clamp(level, kSearchLevelsPerCase)));
}
}  // namespace

std::int32_t& case_word(int n) { return case_words[static_cast<std::size_t>(clamp(n, kCaseCount) - 1)]; }
std::int32_t& level_word(int case_number, int level) { return level_words[level_slot(case_number, level)]; }

const char* case_key(int n) { return kCaseKeys[static_cast<std::size_t>(clamp(n, kCaseCount) - 1)].chars; }
const char* level_key(int case_number, int level) { return kLevelKeys[level_slot(case_number, level)].chars; }

void write_progress_key(Director& director, const char* key) {
  check_lock = &director.store();
  check_lock->set_int(key, 1);
  if (!check_lock->flush()) {
    log_format(director.logger(), "store: could not save \"%s\"; it is kept and saved at the next flush", key);
  }
}

int read_progress_key(Director& director, const char* key) { return director.store().get_int(key, 0); }

// Resets memory only; keys already in the settings store stay there.
void reset_progress() {
  is_music_on = true;
  case_words.fill(1);
  level_words.fill(1);
  check_lock = nullptr;
}

}  // namespace dusk::game
