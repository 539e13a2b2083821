// The host services: the Java method, signature and log text of every service, the banner
// flag's rule, and a host that lacks methods.
#include <functional>

#include "game/app/navigation.h"
#include "game/menus/help_screen.h"
#include "game/platform/host_services.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::HostServices;

// One row per service: the call to make and what the host and the log must then show. Both
// table-driven tests walk these rows, so a new service is covered by adding one.
struct BridgeCase {
  const char* label;
  // Takes only the director; services with further arguments or a result are wrapped in a lambda
  // that fixes the argument, such as 7 for submit_score.
  std::function<void(Director&)> call;
  const char* host_method;
  const char* signature;
  const char* log_text;  // null: nothing logged
};

// Built once on first use and handed out by reference. Host names are compared exactly, odd
// spellings included, and two services may share one: showChartboost_VIDEOADD and showLeaderBoard
// each stand in two rows that differ in the log text.
const std::vector<BridgeCase>& bridge_cases() {
  static const std::vector<BridgeCase> cases = {
      {"hide_banner_advert", HostServices::hide_banner_advert, "hideAd", "()V", nullptr},
      {"show_banner_advert", HostServices::show_banner_advert, "showAd", "()V", nullptr},
      {"show_fullscreen_advert", HostServices::show_fullscreen_advert, "showFullAd", "()V", "Android full screen called"},
      {"preload_fullscreen_advert", HostServices::preload_fullscreen_advert, "Prealod_fullad", "()V", nullptr},
      {"share_app", HostServices::share_app, "shareApp", "()V", nullptr},
      {"rate_app", HostServices::rate_app, "rateUs", "()V", nullptr},
      {"more_games", HostServices::more_games, "moreGames", "()V", nullptr},
      {"show_game_description", HostServices::show_game_description, "game_desc", "()V", nullptr},
      {"show_playphone_leaderboard", HostServices::show_playphone_leaderboard, "playphone_showLederBoard", "()V", nullptr},
      {"submit_playphone_score", HostServices::submit_playphone_score, "playphone_submitscore", "()V", nullptr},
      {"exit_dialog", HostServices::exit_dialog, "extiDialog", "()V", nullptr},
      {"show_chartboost_fullscreen_advert", HostServices::show_chartboost_fullscreen_advert, "showChartboost_FULLAD", "()V",
       "CHARTBOOST FULLAD CALLED"},
      {"show_chartboost_more_apps", HostServices::show_chartboost_more_apps, "showChartboost_MOREAPP", "()V",
       "CHARTBOOST MOREAPP CALLED"},
      {"show_chartboost_video_advert", HostServices::show_chartboost_video_advert, "showChartboost_VIDEOADD", "()V",
       "CHARTBOOST VIDEO_ADD CALLED"},
      {"show_chartboost_rewarded_video", HostServices::show_chartboost_rewarded_video, "showChartboost_VIDEOADD", "()V",
       "CHARTBOOST REWARDED_VIDEO CALLED"},
      {"show_adcolony_rewarded_video", HostServices::show_adcolony_rewarded_video, "Adcolony_V4V_Video", "()V",
       "ADCOLONY REWARDED_VIDEO CALLED"},
      {"show_appnext_video_advert", HostServices::show_appnext_video_advert, "APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"},
      {"show_board_view", HostServices::show_board_view, "viewBoard", "()V", "LeaderBoard CALLED"},
      {"show_video_advert", HostServices::show_video_advert, "displayVideoAds", "()V", "showVideo"},
      {"show_leader_board", HostServices::show_leader_board, "showLeaderBoard", "()V", "showLeaderBoard"},
      {"share_on_twitter", HostServices::share_on_twitter, "shareTwitter", "()V", "shareTwitter"},
      {"share_on_facebook", HostServices::share_on_facebook, "shareFb", "()V", "ShareFb"},
      {"is_signed_in", [](Director& d) { HostServices::is_signed_in(d); }, "isSignedIn", "()V", "isSignedIn"},
      {"sign_in", HostServices::sign_in, "gameServicesSignIn", "()V", "signIn leaderboard"},
      {"sign_out", HostServices::sign_out, "gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"},
      {"submit_score", [](Director& d) { HostServices::submit_score(d, 7); }, "Submit_Score", "(J)V",
       "Submit_Score leaderboard"},
      {"unlock_achievement", [](Director& d) { HostServices::unlock_achievement(d, "ach"); }, "unlockAchievement", "()V",
       "unlockAchievement leaderboard"},
      {"increment_achievement", [](Director& d) { HostServices::increment_achievement(d, "ach", 3); },
       "incrementAchievement", "()V", "incrementAchievement leaderboard"},
      {"show_achievements", HostServices::show_achievements, "showAchievements", "()V", "showAchievements leaderboard"},
      {"show_leaderboards", HostServices::show_leaderboards, "showLeaderBoard", "()V", "showLeaderBoard leaderboard"},
      {"show_leaderboard", [](Director& d) { HostServices::show_leaderboard(d, "board"); }, "showLeaderboard", "()V",
       "showLeaderboard leaderboard"},
  };
  return cases;
}

using BridgeTest = GameTest;

TEST_F(BridgeTest, EveryMethodCallsItsHostMethodOnTheActivityClassThenLogs) {
  start();
  for (const BridgeCase& c : bridge_cases()) {
    SCOPED_TRACE(c.label);
    // Starting the game and the row before leave records of their own; without this the counts
    // below would include them.
    clear_records();
    c.call(director());
    const auto& calls = host().host_bridge().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].class_path, "com/quillnestgames/duskledger/duskledgerhidden");
    EXPECT_EQ(calls[0].method, c.host_method);
    EXPECT_EQ(calls[0].signature, c.signature);
    EXPECT_EQ(host().log().lines(), c.log_text ? std::vector<std::string>{c.log_text} : std::vector<std::string>{});
    // The log line comes after the call attempt.
    if (c.log_text) {
      const auto& lines = host().trace().lines();
      // With one call and one log line the trace holds exactly two entries, so their positions
      // prove the order.
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_NE(lines[0].find(" host: "), std::string::npos);
      EXPECT_NE(lines[1].find(" log: "), std::string::npos);
    }
  }
}

TEST_F(BridgeTest, AHostWithoutTheMethodsStillGetsEveryLogLine) {
  headless::HostOptions options;
  // Every host method in the table is declared missing; the two shared names simply go in twice.
  for (const BridgeCase& c : bridge_cases()) options.host_missing.emplace_back(c.host_method);
  start(options);
  for (const BridgeCase& c : bridge_cases()) {
    SCOPED_TRACE(c.label);
    clear_records();
    c.call(director());
    // methods_called leaves out a call whose method is missing, while the log text must be the
    // same as on a full host.
    EXPECT_TRUE(host_methods().empty());
    EXPECT_EQ(host().log().lines(), c.log_text ? std::vector<std::string>{c.log_text} : std::vector<std::string>{});
  }
}

// Three runs: with the methods missing the flag keeps its value true, with them present it follows
// hide and show, and with them missing again it keeps false. Both directions are needed, since a
// flag that never moves would pass the first run alone.
TEST_F(BridgeTest, AdFlagChangesOnlyWhenTheHostCallWasMade) {
  headless::HostOptions lacking;
  lacking.host_missing = {"hideAd", "showAd"};
  start(lacking);
  HostServices::hide_banner_advert(director());
  EXPECT_TRUE(HostServices::banner_advert_showing);

  // start ignores new options while a host exists, so the old one is dropped first. This also sets
  // the flag back to true.
  restart_process();
  start();
  HostServices::hide_banner_advert(director());
  EXPECT_FALSE(HostServices::banner_advert_showing);
  HostServices::show_banner_advert(director());
  EXPECT_TRUE(HostServices::banner_advert_showing);

  restart_process();
  start(lacking);
  // restart_process left the flag true; it is set to false by hand so that a show which wrongly
  // changed it would be seen.
  HostServices::banner_advert_showing = false;
  HostServices::show_banner_advert(director());
  EXPECT_FALSE(HostServices::banner_advert_showing);
}

TEST_F(BridgeTest, IsSignedInAnswersFalseEvenAfterSignIn) {
  start();
  HostServices::sign_in(director());
  // The answer stays false although sign_in has just been called, so callers cannot use it to
  // learn whether a sign-in worked.
  EXPECT_FALSE(HostServices::is_signed_in(director()));
  EXPECT_EQ(host_methods().back(), "isSignedIn") << "the host is still asked";
}

// In the signature J is Java's 64-bit long and V the void result. The number must reach the bridge
// record and also the trace, where it stands between the signature and the outcome.
TEST_F(BridgeTest, SubmitScorePassesItsSixtyFourBitArgument) {
  start();
  clear_records();
  HostServices::submit_score(director(), 1234);
  const auto& calls = host().host_bridge().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "Submit_Score");
  EXPECT_EQ(calls[0].signature, "(J)V");
  // Checked first because reading an empty optional is undefined.
  ASSERT_TRUE(calls[0].arg.has_value());
  EXPECT_EQ(*calls[0].arg, 1234);
  EXPECT_EQ(trace("host"), (std::vector<std::string>{"Submit_Score (J)V 1234 found"}));
}

TEST_F(BridgeTest, HelpScreenWorksWhenTheHostLacksTheFullScreenAdvert) {
  headless::HostOptions options;
  options.host_missing = {"showFullAd"};
  start(options);
  // The start makes a host call too, and the trace comparison below expects just the one from the
  // help screen.
  clear_records();
  enter(game::help_scene(director()));
  ASSERT_NE(screen<game::Description>(), nullptr);
  // A missing method still leaves a trace line, marked missing, though methods_called does not
  // list it.
  EXPECT_EQ(trace("host"), (std::vector<std::string>{"showFullAd ()V missing"}));
  EXPECT_TRUE(host().log().contains("Android full screen called"));
  host().back();
  // The menu is checked after one more frame, since a requested scene is swapped in by a frame.
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
}

}  // namespace
}  // namespace dusk::test
