#pragma once

#include <array>
#include <cstdint>

#include "engine/ports/settings_store.h"
#include "engine/scene/director.h"
#include "game/app/game_shape.h"
#include "game/cases/case_book.h"

// What outlives a screen: the sound flag, the unlock words and the settings-store handle.
// The Game owns one and hands it to the director's app-state slot, so each game has its own
// and screens, which never point at one another, reach it through their director.
// Words: 1 = locked / not yet done, 2 = done / open.
namespace dusk::game {

class Progress {
 public:
  Progress();

  bool music_on() const { return music_on_; }
  void set_music_on(bool on) { music_on_ = on; }

  // The case word of case n and the word of a search level, by reference. Numbers outside the
  // game's shape are clamped into it.
  std::int32_t& case_word(int n);
  std::int32_t& level_word(int case_number, int level);
  std::int32_t& level1_word(int n) { return level_word(n, 1); }
  std::int32_t& level2_word(int n) { return level_word(n, 2); }

  // The store the last progress write went through; null before the first one.
  SettingsStore* write_store() const { return write_store_; }
  void take_write_store(SettingsStore& store) { write_store_ = &store; }

 private:
  bool music_on_ = true;
  // One word per case and one per search level (in level_index order), sized by the case book.
  std::array<std::int32_t, kCaseCount> case_words_;
  std::array<std::int32_t, kSearchLevelCount> level_words_;
  SettingsStore* write_store_ = nullptr;
};

// The progress of the game that drives `director`. Screens are only ever built under a Game;
// a director without one is a programming error and stops the process with a log line.
Progress& progress(Director& director);

// Stored keys: "case1" ... "case5"; "level1" ... "level10" for the search levels in case
// order (see level_index). Clamped like the words.
const char* case_key(int n);
const char* level_key(int case_number, int level);

// The write protocol: take the shared store as the progress's write store, write 1 under the
// key, then flush through it. A failed flush is logged; the store keeps the value and writes
// it at its next flush.
void write_progress_key(Director& director, const char* key);
// Reads go to the shared store directly, so they work before any write took it.
int read_progress_key(Director& director, const char* key);

}  // namespace dusk::game
