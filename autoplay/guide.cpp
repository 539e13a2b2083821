/*
 * Plays the game through its headless host by tapping and waiting, and keeps a tally of the states
 * each screen has been seen in. Guide::act() takes the running screen, remembers it in layer_ and
 * lets it call back the handler for its kind. Handlers send input mainly through tap() and wait(),
 * which refuse once layer_ is no longer the running screen and otherwise let Reach observe the
 * result. The handlers read that same Reach to steer towards outcomes still unseen, so observation
 * and choice feed each other.
 */
#include "autoplay/guide.h"

#include "autoplay/solver.h"
#include "game/app/progress.h"
#include "game/finale/finale_scene.h"
#include "game/level/level_records.h"
#include "game/level/search_layout.h"
#include "game/menus/case_selection.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_places.h"

namespace dusk::autoplay {

namespace {

constexpr Rect kScreen{{0, 0}, {1024, 768}};

// These strings are the keys stored in Reach as well as the text missing() prints, so recording
// and lookup must spell them alike.
constexpr const char* kVisited = "visited";
constexpr const char* kWon = "won";
constexpr const char* kLost = "lost";
// Observer inserts these same words as literals. A word changed only here would stay missing for
// good, and pick_case would never count a case as complete.
constexpr const char* kFinaleStates[] = {"evidence", "picked the criminal", "picked the other", "task done", "solved",
                                         "failed"};

// Judged by geometry alone: a null node, an empty box or a box wholly off the 1024 by 768 screen
// counts as not shown.
bool shown(const Node* n) {
  if (!n) return false;
  const Rect b = n->bounding_box();
  return b.size.width > 0 && b.size.height > 0 && b.intersects(kScreen);
}

std::string finale_class(int n) { return std::string(game::case_record(n).class_name); }
// The record is dereferenced unchecked, so the case and level must exist in the table; callers
// here pass only levels 1 and 2.
std::string search_class(int n, int level) { return std::string(game::find_level_record(n, level)->class_name); }

// Every screen class and the states it should be seen in.
std::map<std::string, std::vector<std::string>> expected() {
  std::map<std::string, std::vector<std::string>> e;
  for (const char* menu : {"HelloWorld", "Description", "Case_screen"}) e[menu] = {kVisited};
  for (const auto& family : game::kLevelFamilies) e[std::string(family.class_name)] = {kVisited};
  for (const auto& r : game::kLevelRecords) e[std::string(r.class_name)] = {kVisited, kWon, kLost};
  for (int n = 1; n <= game::kCaseCount; ++n) {
    // Each finale ends up with seven states: visited plus the six in kFinaleStates.
    auto& states = e[finale_class(n)];
    states = {kVisited};
    states.insert(states.end(), std::begin(kFinaleStates), std::end(kFinaleStates));
  }
  return e;
}

// The states a screen shows right now.
class Observer final : public game::ScreenVisitor {
 public:
  explicit Observer(std::set<std::string>& states) : s_(states) {}
  void search(game::SearchScene& search) override {
    if (shown(search.solved_title)) s_.insert(kWon);
    if (shown(search.failed_title)) s_.insert(kLost);
  }
  void finale(game::FinaleScene& f) override {
    const game::Side criminal = f.record().criminal;
    if (shown(f.evidence_panel)) s_.insert("evidence");
    const bool criminal_picked = f.picked(criminal), other_picked = f.picked(game::other_side(criminal));
    if (criminal_picked) s_.insert("picked the criminal");
    if (other_picked) s_.insert("picked the other");
    // Having no next touch counts as done only after a pick, so a task that has not begun cannot
    // pass for a finished one.
    if ((criminal_picked || other_picked) && !f.task().next_solve_touch()) s_.insert("task done");
    if (shown(f.solved_title)) s_.insert("solved");
    if (shown(f.failed_title)) s_.insert("failed");
  }

 private:
  std::set<std::string>& s_;
};

// Every running layer of the game is one of its screens.
game::Screen* running_screen(HeadlessHost& host) { return dynamic_cast<game::Screen*>(host.layer()); }

}  // namespace

void Reach::observe(HeadlessHost& host) {
  game::Screen* screen = running_screen(host);
  if (!screen) return;
  // operator[] creates the set on a screen's first sighting, and Observer then writes into that
  // same set by reference.
  auto& s = states_[std::string(screen->class_name())];
  s.insert(kVisited);
  Observer observer(s);
  screen->accept(observer);
}

// Looks up with find, so asking about a screen never seen adds no entry.
bool Reach::seen(const std::string& screen, const std::string& state) const {
  auto it = states_.find(screen);
  return it != states_.end() && it->second.count(state);
}

std::vector<std::string> Reach::missing() const {
  std::vector<std::string> out;
  for (const auto& [screen, states] : expected())
    for (const std::string& state : states)
      if (!seen(screen, state)) out.push_back(screen + ": " + state);
  return out;
}

std::size_t Reach::total_count() const {
  std::size_t n = 0;
  for (const auto& [screen, states] : expected()) n += states.size();
  return n;
}

// Counted from the expected list, so states recorded for a screen outside it cannot push the
// figure above total_count().
std::size_t Reach::reached_count() const { return total_count() - missing().size(); }

// False means nothing was sent because the screen had already changed. True means the tap went
// out, even if it led to another screen.
bool Guide::tap(Vec2 p) {
  if (!still_on(layer_)) return false;
  host_.tap(p.x, p.y);
  reach_.observe(host_);
  return true;
}

// Observes once, after the full time has passed, so a state that comes and goes within one wait is
// not recorded.
bool Guide::wait(double seconds) {
  if (!still_on(layer_)) return false;
  host_.wait(seconds);
  reach_.observe(host_);
  return true;
}

// An open case still short of something, else any open case.
int Guide::pick_case(const Reach& reach) {
  std::vector<int> open, lacking;
  for (int n = 1; n <= game::kCaseCount; ++n) {
    // Cases open in order, each needing a stored 1 for the one before. Case 1 is exempt, so the
    // list is never empty and size() - 1 below cannot wrap.
    if (n > 1 && host_.store().get_int(game::case_key(n - 1)) != 1) break;
    open.push_back(n);
    bool complete = true;
    for (int level = 1; level <= 2; ++level)
      complete = complete && reach.seen(search_class(n, level), kWon) && reach.seen(search_class(n, level), kLost);
    for (const char* state : kFinaleStates) complete = complete && reach.seen(finale_class(n), state);
    if (!complete) lacking.push_back(n);
  }
  // The random draw below still includes the front case: with three lacking, it gets a third of
  // the remaining draws too.
  if (!lacking.empty() && chance(70)) return lacking.front();
  const auto& from = lacking.empty() ? open : lacking;
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng_)];
}

void Guide::act() {
  game::Screen* screen = running_screen(host_);
  if (!screen) return;
  // Must be set before accept(), since tap() and wait() in the handlers compare against it.
  layer_ = screen;
  screen->accept(*this);
}

void Guide::main_menu(game::HelloWorld& menu) {
  // Now and then the help screen, so it is part of every soak.
  if (!reach_.seen("Description", kVisited) && chance(60)) {
    tap(menu.help_button->position());
    wait(1.5);
    return;
  }
  tap(game::kPlayButtonPlace);
  wait(4.5);
}

void Guide::case_selection(game::Case_screen& cases) {
  // Home now and then while this hour has not seen the menus.
  if ((!reach_.seen("HelloWorld", kVisited) || !reach_.seen("Description", kVisited)) && chance(30)) {
    tap(cases.home_button->position());
    wait(2.0);
    return;
  }
  const int n = pick_case(reach_);
  tap(game::kCaseButtonPlaces[static_cast<std::size_t>(n - 1)]);
  wait(2.5);
}

void Guide::level_selection(game::LevelSelection& levels) {
  const int n = levels.case_number();
  // The first open level still short of an outcome, else any open one.
  std::vector<int> open, lacking;
  // Level 3 is the finale, opened by level 2's key. Level 1 needs no key, so there is always
  // something to draw from.
  for (int level = 1; level <= 3; ++level) {
    if (level > 1 && host_.store().get_int(game::level_key(n, level - 1)) != 1) break;
    open.push_back(level);
    const bool done = level < 3
                          ? reach_.seen(search_class(n, level), kWon) && reach_.seen(search_class(n, level), kLost)
                          : reach_.seen(finale_class(n), "solved") && reach_.seen(finale_class(n), "failed");
    if (!done) lacking.push_back(level);
  }
  const auto& from = lacking.empty() ? open : lacking;
  const int level = !lacking.empty() && chance(70)
                        ? lacking.front()
                        : from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng_)];
  tap(game::kLevelSelectionButtonPlaces[static_cast<std::size_t>(level - 1)]);
  wait(0.1);
}

void Guide::other(game::Screen&) {
  host_.back();
  host_.wait(1.0);
}

void Guide::search(game::SearchScene& search) {
  const Reach& reach = reach_;
  if (shown(search.solved_title) || shown(search.failed_title)) {
    tap(game::kLevelButtonPlace);
    wait(2.5);
    return;
  }
  const std::string name(search.class_name());
  // Time-outs cost two minutes each: only while this level has none yet, or rarely.
  const bool won = reach.seen(name, kWon), lost = reach.seen(name, kLost);
  // With neither outcome seen, chance(50) decides. With only a win it loses, with only a loss it
  // wins, and with both it loses only on chance(5).
  const bool lose = !lost && (won || chance(50)) ? true : !won ? false : chance(5);
  const PlayPlan plan = lose ? lose_plan() : win_plan(search.content());
  // Stops at the first refused step, so the rest of a plan never lands on the next screen.
  for (const PlayStep& step : plan)
    if (!(step.kind == PlayStep::Kind::kWait ? wait(step.seconds) : tap(step.point))) return;
}

void Guide::finale(game::FinaleScene& f) {
  const Reach& reach = reach_;
  if (shown(f.solved_title) || shown(f.failed_title)) {
    tap(game::kLevelButtonPlace);
    wait(3.5);
    return;
  }
  const std::string name(f.class_name());
  const game::Side criminal = f.record().criminal;
  // Skipped when a side is already picked, so a later act() can resume a finale at its task.
  if (!f.picked(game::Side::kLeft) && !f.picked(game::Side::kRight)) {
    if (!shown(f.evidence_panel)) {
      for (const PlayStep& step : win_plan(f.content()))
        if (!(step.kind == PlayStep::Kind::kWait ? wait(step.seconds) : tap(step.point))) return;
    }
    // The panel at its bottom edge, the candidate near the bottom of its picture: away from
    // every task node, as a player taps them.
    const Rect panel = f.evidence_panel->bounding_box();
    if (!tap({panel.origin.x + panel.size.width / 2, panel.min_y() + 2})) return;
    // Solving comes first, then failing; once both are seen, either side may be picked.
    const bool want_failed = reach.seen(name, "solved") && !reach.seen(name, "failed");
    const bool want_solved = !reach.seen(name, "solved");
    const game::Side side = want_solved   ? criminal
                            : want_failed ? game::other_side(criminal)
                                          : (chance(50) ? criminal : game::other_side(criminal));
    const Rect c = f.candidate(side)->bounding_box();
    if (!tap({c.origin.x + c.size.width / 2, c.min_y() + 2})) return;
  }
  // The task's own solve touches, until its outcome is armed.
  for (int i = 0; i < 40 && still_on(layer_); ++i) {
    const auto touch = f.task().next_solve_touch();
    if (!touch) break;
    if (touch->drag_to) {
      // Sent straight to the host as one gesture; the wait(0.3) below does the observing.
      host_.down(touch->at.x, touch->at.y);
      host_.move(touch->drag_to->x, touch->drag_to->y);
      host_.up(touch->drag_to->x, touch->drag_to->y);
    } else {
      host_.tap(touch->at.x, touch->at.y);
    }
    if (!wait(0.3)) return;
  }
  // The extra 0.2 s carries the wait past the task's own delay before the outcome is acted on.
  if (!wait(f.task().verdict_delay() + 0.2)) return;
  // Only a correct pick needs the arrest button; after a wrong one, waiting is enough.
  if (f.picked(criminal)) {
    tap(f.arrest_button->position());
    wait(3.5);  // case_solve after 2.0 s, then the slide
  } else {
    wait(1.5);  // case_failed, then the slide
  }
}

}  // namespace dusk::autoplay
