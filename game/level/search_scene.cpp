/*
 * Builds the nodes of a search scene, starts its timers and turns touches into finds and scene
 * changes. init must run first, since the touch handlers use the nodes it creates. A touch is
 * stored, then tested against the buttons, the objects and the hint; tap_state, found and
 * second_page decide which objects may answer. Delayed callbacks follow up with the page check and
 * the completion check, and show_result brings in the result nodes that waited above the screen.
 */
#include "game/level/search_scene.h"

#include "game/level/search_files.h"
#include "game/level/search_layout.h"

namespace dusk::game {

namespace {
constexpr std::string_view kFont = " Arial";  // the leading blank is part of the name
constexpr Color3 kBlack{0, 0, 0};
constexpr double kCountdownStep = 1.0;
// Outlasts the 1.2 s flight of a found object (0.5 + 0.5 + 0.1 + 0.1), so the last find is seen
// before the check.
constexpr double kCompletionDelay = 3.0;
}  // namespace

std::string object_image(const SearchContent& content, int k) {
  return std::string(content.image_family) + "-obb-" + std::to_string(k) + ".png";
}

std::string silhouette_image(const SearchContent& content, int k) {
  return std::string(content.image_family) + "-panel-obb-" + std::to_string(k) + ".png";
}

SearchScene::SearchScene(Director& director, const SearchContent& content) : Screen(director), content_(content) {
  if (content_.decoy_count < 0 || content_.decoy_count > kMaxDecoys) {
    log("search: decoy count %d out of range, using %d", content_.decoy_count, kMaxDecoys);
    // decoys has kMaxDecoys entries, so the count is clamped to fit: 45 becomes 30 and -3 becomes
    // 0.
    content_.decoy_count = content_.decoy_count < 0 ? 0 : kMaxDecoys;
  }
}

bool SearchScene::init() {
  enable_input();
  tap_state = 1;
  // build_displays writes the matching first texts "2" and "2:00" as literals, so a new starting
  // value must be changed there too.
  hints_left = 2;
  time_left = 120.0f;
  minutes_left = 0;
  seconds_left = 0;

  build_displays();
  schedule(&SearchScene::tick, kCountdownStep);
  if (content_.decoys_with_countdown) schedule(&SearchScene::other_obj_set);
  build_objects_and_silhouettes();
  build_result_nodes();
  if (!content_.decoys_with_countdown) schedule(&SearchScene::other_obj_set);
  return true;
}

void SearchScene::build_displays() {
  background = add_sprite("background", content_.background, kScreenCentre);
  panel = add_sprite("panel", kPanelImage, {512, 710});
  hint_caption = add_label("hint_caption", "Hint", kFont, 36, {930, 740}, kBlack);
  hint_count_label = add_label("hint_count_label", "2", kFont, 30, {925, 695}, kBlack);

  auto area = Sprite::create(director(), kHintAreaImage);
  area->set_name("hint_button");
  area->set_position(dp(kHintButtonPlace.x, kHintButtonPlace.y));
  area->set_scale(0.8f * dsx(), 0.5f * dsy());
  area->set_visible(false);
  hint_button = add_child(std::move(area));

  time_caption = add_label("time_caption", "Time:", kFont, 36, {90, 735}, kBlack);
  time_label = add_label("time_label", "2:00", kFont, 30, {85, 692}, kBlack);
}

void SearchScene::build_objects_and_silhouettes() {
  for (int k = 1; k <= kObjectCount; ++k)
    objects[k] = add_sprite("objects[" + std::to_string(k) + "]", object_image(content_, k), content_.objects[k]);
  for (int k = 1; k <= kObjectCount; ++k) {
    // k counts from 1 but the slot arrays from 0: silhouette 5 takes kPanelSlots[4], and
    // silhouette 7 takes kWaitingSlots[1] at x 3800, off the panel until the swap.
    const Vec2 place = k <= kPageSize ? kPanelSlots[k - 1] : kWaitingSlots[k - 1 - kPageSize];
    silhouettes[k] = add_sprite("silhouettes[" + std::to_string(k) + "]", silhouette_image(content_, k), place);
  }
}

// The buttons are tested on every touch whatever the state, so it is their place at y 2000 that
// keeps them out of reach until a result moves them in.
void SearchScene::build_result_nodes() {
  constexpr int z = 10;
  suspects_backdrop = add_sprite("suspects_backdrop", kBackdropImage, {2000, 2000}, 1.0f, z);
  verdict_panel = add_sprite("verdict_panel", kVerdictPanelImage, {515, 2000}, 1.0f, z);
  solved_title = add_sprite("solved_title", kSolvedTitleImage, {512, 2000}, 1.0f, z);
  failed_title = add_sprite("failed_title", kFailedTitleImage, {512, 2000}, 1.0f, z);
  level_button = add_sprite("level_button", kLevelButtonImage, {450, 2000}, 1.0f, z);
  replay_button = add_sprite("replay_button", kReplayButtonImage, {575, 2000}, 1.0f, z);
}

// Every test runs, in this order, whatever the earlier ones did; each sees what they changed.
void SearchScene::on_touches_began(const std::vector<Touch>& touches) {
  // Must come first: hit is given only a node and relies on the touch point stored here.
  take_touch(touches);
  if (level_button && hit(level_button)) {
    play_effect(content_.button_sound);
    director().replace_scene(exit_scene());
  }
  if (replay_button && hit(replay_button)) {
    play_effect(content_.button_sound);
    director().replace_scene(replay_scene());
  }
  if (tap_state == 1) test_objects();
  take_hint();
  extra_taps();
  log_touch();
}

// A found object lies hidden below its silhouette but still has a box; only objects never
// found answer, or a re-find would run the swap, the completion or the verdict again.
void SearchScene::test_objects() {
  // The loop goes on after a hit, and tap_state is not read again here, so one tap on overlapping
  // boxes finds each of those objects.
  for (int k = 1; k <= kPageSize; ++k)
    if (found[k] == 0 && hit(objects[k])) find_object(k);
  // Armed by a miss too. After the swap found[1] is 2, so clue_show returns early and the pages
  // are not swapped twice.
  schedule_once(&SearchScene::clue_show, 1.0);
  // Before the swap, taps on objects 6 to 10 do nothing, as their silhouettes are still off the
  // panel.
  if (second_page == 1)
    for (int k = kPageSize + 1; k <= kObjectCount; ++k)
      if (found[k] == 0 && hit(objects[k])) find_object(k);
}

void SearchScene::on_touches_moved(const std::vector<Touch>& touches) {
  take_touch(touches);
  log_move();
  after_touch_moved();
}

void SearchScene::on_touches_ended(const std::vector<Touch>& touches) {
  take_touch(touches);
  before_completion_armed();
  schedule_once(&SearchScene::transparant, kCompletionDelay);
  log_touch();
}

void SearchScene::on_back_key() { director().replace_scene(exit_scene()); }

namespace {
// Where each node of a result ends up; the title is the result's own (solved or failed).
struct ResultPlace {
  Sprite* SearchScene::*node;  // null: the title
  Vec2 place;
};
constexpr ResultPlace kResultPlaces[] = {
    {&SearchScene::verdict_panel, kScreenCentre},
    {nullptr, kResultTitlePlace},
    {&SearchScene::level_button, kLevelButtonPlace},
    {&SearchScene::replay_button, kReplayButtonPlace},
};
constexpr double kResultSlide = 1.0;
}  // namespace

// The title and the nodes in kResultPlaces are used without a null check, so build_result_nodes
// must have assigned them.
void SearchScene::show_result(Sprite* title, ResultEntry entry) {
  suspects_backdrop->set_position(dp(kScreenCentre.x, kScreenCentre.y));
  for (const ResultPlace& r : kResultPlaces) {
    Sprite* node = r.node ? this->*r.node : title;
    const Vec2 to = dp(r.place.x, r.place.y);
    if (entry == ResultEntry::kAtOnce)
      node->set_position(to);
    else
      node->run_action(move_to(kResultSlide, to));
  }
}

// Objects, decoys and the background stay where they are, and tap_state and found are left
// unchanged.
void SearchScene::park_search_displays() {
  retire(panel);
  for (Sprite* s : silhouettes) retire(s);
  retire(hint_count_label);
  retire(hint_button);
  retire(time_label);
  retire(hint_caption);
  retire(time_caption);
}

}  // namespace dusk::game
