#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/particles.h"
#include "engine/scene/sprite.h"
#include "game/app/screen.h"
#include "game/level/numbered.h"
#include "game/level/object_layouts.h"

namespace dusk::game {

inline constexpr int kPageSize = 5;
inline constexpr int kMaxDecoys = 30;

// What a search scene needs from its level or case record; everything else of the search is
// the same in every level and finale.
struct SearchContent {
  std::string_view background;    // "case-1-level-1-bg.png"
  std::string_view image_family;  // "case-1-level-1": objects "<family>-obb-K.png",
                                  // silhouettes "<family>-panel-obb-K.png"
  ObjectLayout objects;           // where each object lies in the picture
  std::string_view button_sound;  // level and replay buttons
  int decoy_count = 0;            // how many points of the decoy list are used (20, 25 or 30)
  // Where a finale's search differs from a search level's.
  bool page_swap_advert = true;        // the page swap calls the full-screen advert
  bool decoys_with_countdown = false;  // arm `other_obj_set` right after `tick`, not after the result nodes
};

// File names of a content's hidden object K and its silhouette K (K = 1 to 10).
std::string object_image(const SearchContent& content, int k);
std::string silhouette_image(const SearchContent& content, int k);

// The hidden-object search shared by the ten search levels and the search phase of the five
// finales: state words, the nodes of the crime scene and the panel, the countdown, finds,
// the page swap, hints, decoys and the completion check.
//
// A subclass binds a record to it and fills in these hooks:
//   class_name()                  the scene class name (traces).
//   exit_scene()                  where the level button and the Back key lead
//                                 (search level: its level selection; finale: case selection).
//   replay_scene()                a new instance of the same class (replay button).
//   on_search_complete()          the completion check found all ten objects while time is
//                                 left and the page swap has happened. It owns the whole
//                                 outcome, including setting found[1] to 3 and cancelling
//                                 `tick` (search level: the solved result and the store write;
//                                 finale: open the evidence phase).
//   build_result_nodes()          the nodes after the silhouettes, at z-order 10. The default
//                                 builds a search level's six; an override builds its own set
//                                 and must assign the six shared pointers below, which
//                                 time-up places on the screen.
//   extra_taps()                  taps tested after the hint and before the log line
//                                 (the finale's evidence phase, steps 5 to 9).
//   after_touch_moved()           after a move stored touch_point and logged (drags).
//   before_completion_armed()     on touch end, after touch_point is stored and before
//                                 `transparant` is armed (drag releases).
// Time-up (placements, parking, cancelling) is shared and not a hook.
class SearchScene : public Screen {
 public:
  SearchScene(Director& director, const SearchContent& content);
  void accept(ScreenVisitor& visitor) override { visitor.search(*this); }

  // Scene initialisation: state words, nodes in building order, timers.
  bool init();

  void on_touches_began(const std::vector<Touch>& touches) override;
  void on_touches_moved(const std::vector<Touch>& touches) override;
  void on_touches_ended(const std::vector<Touch>& touches) override;
  void on_back_key() override;

  // ---- timer callbacks, keyed by these member functions
  void tick();           // countdown step, every 1.0 s
  void other_obj_set();  // decoy placement, on the first frame
  void obj_opacity();    // silhouette dimming, 0.6 s after a find
  void clue_show();      // page check, 1.0 s after a tap made while tap_state was 1
  void transparant();    // completion check, 3.0 s after a touch end

  const SearchContent& content() const { return content_; }

  // ---- state words
  float time_left = 0;     // seconds; below 0 means time is up
  float minutes_left = 0;  // display values written by each countdown step
  float seconds_left = 0;
  std::int32_t tap_state = 0;  // 1: object taps tested; 2: a find is shown, object taps ignored
  // 1 = found. found[1] doubles as progress: 2 = page swapped, 3 = search complete.
  Numbered<std::int32_t, kObjectCount> found;
  std::int32_t hints_left = 0;
  std::int32_t second_page = 0;          // 1 once silhouettes 6 to 10 are in the panel
  Numbered<Sprite*, kMaxDecoys> decoys;  // the first content().decoy_count are used

  // ---- nodes, in building order (the layer owns them)
  Sprite* background = nullptr;
  Sprite* panel = nullptr;
  Label* hint_caption = nullptr;
  Label* hint_count_label = nullptr;
  Sprite* hint_button = nullptr;  // invisible: only the tappable area of the hint
  Label* time_caption = nullptr;
  Label* time_label = nullptr;
  Numbered<Sprite*, kObjectCount> objects;
  Numbered<Sprite*, kObjectCount> silhouettes;
  // Shared by both result kinds; a finale builds them among its own nodes.
  Sprite* suspects_backdrop = nullptr;
  Sprite* verdict_panel = nullptr;
  Sprite* solved_title = nullptr;
  Sprite* failed_title = nullptr;
  Sprite* level_button = nullptr;
  Sprite* replay_button = nullptr;
  // The latest find's and the latest hint's effects; older ones stay in the scene.
  ParticleEmitter* sparkle = nullptr;
  ParticleEmitter* hint_marker = nullptr;

 protected:
  virtual std::unique_ptr<Scene> exit_scene() = 0;
  virtual std::unique_ptr<Scene> replay_scene() = 0;
  virtual void on_search_complete() = 0;
  virtual void build_result_nodes();
  virtual void extra_taps() {}
  virtual void after_touch_moved() {}
  virtual void before_completion_armed() {}

  // Pieces of the search, for subclasses that assemble their own outcome.
  void find_object(int k);
  void take_hint();
  void time_up();
  // Parks the panel, the ten silhouettes and the on-screen displays, in the game's order.
  void park_search_displays();
  // Every result of the game, won, failed or a verdict: the backdrop at once, then the result
  // panel, `title` and the two buttons onto their places, at once (time-up) or sliding down
  // from where they wait above the screen.
  enum class ResultEntry { kAtOnce, kSlide };
  void show_result(Sprite* title, ResultEntry entry);

 private:
  void build_displays();
  void build_objects_and_silhouettes();
  void test_objects();
  void swap_pages();
  int hint_target() const;

  SearchContent content_;
};

}  // namespace dusk::game
