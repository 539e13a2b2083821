#pragma once

#include <array>
#include <cstdint>

#include "engine/ports/settings_store.h"
#include "engine/scene/director.h"
#include "game/app/game_shape.h"
#include "game/cases/case_book.h"

// What outlives a screen: the sound flag, the unlock words and the settings-store handle.
// Plain process-wide globals: screens never point at one another and talk only through these
// and the stored keys. Words: 1 = locked / not yet done, 2 = done / open.
namespace dusk::game {

extern bool is_music_on;

// One word per case and one per search level (in level_index order), sized by the case book;
// case_word(n) and level_word(n, m) name them.
extern std::array<std::int32_t, kCaseCount> case_words;
extern std::array<std::int32_t, kSearchLevelCount> level_words;

// The store through which progress is read and written; assigned by the writers.
extern SettingsStore* check_lock;

// The case word of case n and the word of a search level, by reference. Numbers outside the
// game's shape are clamped into it.
std::int32_t& case_word(int n);
std::int32_t& level_word(int case_number, int level);
inline std::int32_t& level1_word(int n) { return level_word(n, 1); }
inline std::int32_t& level2_word(int n) { return level_word(n, 2); }

// Stored keys: "case1" ... "case5"; "level1" ... "level10" for the search levels in case
// order (see level_index). Clamped like the words.
const char* case_key(int n);
const char* level_key(int case_number, int level);

// The write protocol: take the shared store, assign it to check_lock, write 1 under the
// key, then flush through check_lock. A failed flush is logged; the store keeps the value
// and writes it at its next flush.
void write_progress_key(Director& director, const char* key);
// Reads go to the shared store directly, so they work before any write assigned check_lock.
int read_progress_key(Director& director, const char* key);

// Puts every global back to its start-of-process value (tests restart the process this way).
void reset_progress();

}  // namespace dusk::game
