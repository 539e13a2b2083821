// A found object lies hidden 100 points below its silhouette, inside the strip under the
// panel, and keeps its box there. Each row plays case 1 level 1 from the main menu into one
// situation where that hidden object, or one still in flight, is tapped again, and checks
// that the find, the page swap, the completion and the store write each happened once.
#include <functional>

#include "game/app/design.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/level/search_layout.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

constexpr std::string_view kFindSound = "findclue.mp3";
constexpr std::string_view kAdvert = "showChartboost_FULLAD";

class FoundStaysFoundTest : public LevelTest {
 public:
  // The rows of the table below play through these.
  using LevelTest::children_named;
  using LevelTest::frames;
  using LevelTest::host;
  using LevelTest::level;
  using LevelTest::play;
  using LevelTest::tap_object;
  using LevelTest::wait;

  const LevelRecord& record = game::kLevelRecords[0];

  void start_from_menu() {
    start_with(game::main_menu_scene);
    play(autoplay::route_to_level(record));
    ASSERT_EQ(running_class(), record.class_name);
    // Only what happens in the level counts; the menus on the way call adverts of their own.
    host->host_bridge().clear();
    host->audio().clear();
  }
  // Where the flights leave the found objects: under each of the five panel slots.
  void tap_under_the_panel() {
    for (const Vec2 slot : game::kPanelSlots) host->tap(slot.x, slot.y - 100);
  }
  void find(int k) {
    tap_object(k);
    wait(autoplay::kSolverTapGap);
  }
  int key_writes() const {
    int n = 0;
    for (const std::string& k : host->store_writes()) n += k == game::level_key(1, 1);
    return n;
  }
  bool solved() { return level().found[1] == 3; }
};

struct Situation {
  const char* name;
  std::function<void(FoundStaysFoundTest&)> play;
  int find_sounds;
  int adverts;
  int key_writes;
  std::function<void(FoundStaysFoundTest&)> check = [](FoundStaysFoundTest&) {};
};

const Situation kSituations[] = {
    {"taps under the panel all through the search",
     [](FoundStaysFoundTest& t) {
       for (int k = 1; k <= game::kObjectCount; ++k) {
         t.find(k);
         t.tap_under_the_panel();
         if (k == game::kPageSize) t.wait(1.1);  // the page swap
       }
       t.wait(4.5);
     },
     10, 1, 1},
    {"a tap under the panel while the completion check is pending",
     [](FoundStaysFoundTest& t) {
       for (int k = 1; k <= game::kObjectCount; ++k) {
         t.find(k);
         if (k == game::kPageSize) t.wait(1.1);
       }
       t.wait(1.2);  // 2.45 s after the tenth find's touch end
       t.tap_under_the_panel();
       t.wait(3.0);
     },
     10, 1, 1, [](FoundStaysFoundTest& t) { EXPECT_TRUE(t.solved()); }},
    {"taps on an object in flight once object taps are open again",
     [](FoundStaysFoundTest& t) {
       // Object 5's path to its slot crosses no other object of the first page.
       t.tap_object(5);
       double at = 0;
       for (const double when : {0.7, 0.85, 1.0}) {
         t.wait(when - at);
         at = when;
         ASSERT_EQ(t.level().tap_state, 1);
         const Vec2 p = t.level().objects[5]->position();
         t.host->tap(p.x, p.y);
       }
       t.wait(1.0);
     },
     1, 0, 0,
     [](FoundStaysFoundTest& t) {
       EXPECT_EQ(t.level().found[5], 1);
       EXPECT_EQ(t.children_named("sparkle").size(), 1u);
       EXPECT_EQ(t.level().hints_left, 2);
     }},
    {"taps under the panel on the solved result",
     [](FoundStaysFoundTest& t) {
       t.play(autoplay::win_plan(t.level().content()));
       ASSERT_TRUE(t.solved());
       t.tap_under_the_panel();
       t.wait(4.5);
     },
     10, 1, 1},
    {"a find just before time-up, then taps on the failed result",
     [](FoundStaysFoundTest& t) {
       while (t.level().time_left > 0) t.frames(1);
       t.wait(0.5);
       t.tap_object(1);  // its flight would end 0.7 s after time-up
       t.wait(2.0);
       ASSERT_LT(t.level().time_left, 0);
       t.tap_under_the_panel();  // where the flight would have left it
       t.wait(4.0);
     },
     1, 0, 0,
     [](FoundStaysFoundTest& t) {
       EXPECT_EQ(t.level().objects[1]->position(), game::kParked) << "a parked object stays parked";
       EXPECT_EQ(t.level().objects[1]->running_action_count(), 0u);
       EXPECT_FALSE(t.solved());
     }},
};

TEST_F(FoundStaysFoundTest, AFoundObjectIsNeverFoundAgain) {
  for (const Situation& s : kSituations) {
    SCOPED_TRACE(s.name);
    start_from_menu();
    s.play(*this);
    EXPECT_EQ(effects_played(kFindSound), s.find_sounds);
    EXPECT_EQ(host_calls(kAdvert), s.adverts);
    EXPECT_EQ(key_writes(), s.key_writes);
    EXPECT_EQ(running_class(), record.class_name);
    s.check(*this);
  }
}

}  // namespace
}  // namespace dusk::test
