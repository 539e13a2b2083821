// The host services bridge: host names, signatures and log texts of every method, the
// isAdShowing rule, and a host that lacks methods.
#include <functional>

#include "game/app/navigation.h"
#include "game/menus/help_screen.h"
#include "game/platform/admob_helper.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::AdmobHelper;

// One row per helper method: how to call it, and the exact host method, signature and log text
// that call must produce. The label only feeds SCOPED_TRACE, so that a failure inside a loop over
// the rows names its row.
struct BridgeCase {
  const char* label;
  // Helpers that take only the director are stored as they are. Those with further arguments are
  // wrapped in lambdas that fix them, such as 7 for submitScore, so the loops can call every row
  // the same way.
  std::function<void(Director&)> call;
  const char* host_method;
  const char* signature;
  const char* log_text;  // null: nothing logged
};

// The host names are compared letter for letter, and many differ from the helper's own:
// LeaderBoard calls viewBoard, while viewBoard calls showLeaderBoard. Some rows share a host
// method, so a row is told apart by its label and log text, not by host_method.
const std::vector<BridgeCase>& bridge_cases() {
  static const std::vector<BridgeCase> cases = {
      {"hideAd", AdmobHelper::hideAd, "hideAd", "()V", nullptr},
      {"showAd", AdmobHelper::showAd, "showAd", "()V", nullptr},
      {"showAdFullScreen", AdmobHelper::showAdFullScreen, "showFullAd", "()V", "Android full screen called"},
      {"Prealod_fullad", AdmobHelper::Prealod_fullad, "Prealod_fullad", "()V", nullptr},
      {"shareApp", AdmobHelper::shareApp, "shareApp", "()V", nullptr},
      {"rateUs", AdmobHelper::rateUs, "rateUs", "()V", nullptr},
      {"moreGames", AdmobHelper::moreGames, "moreGames", "()V", nullptr},
      {"game_desc", AdmobHelper::game_desc, "game_desc", "()V", nullptr},
      {"playphone_showLederBoard", AdmobHelper::playphone_showLederBoard, "playphone_showLederBoard", "()V", nullptr},
      {"playphone_submitscore", AdmobHelper::playphone_submitscore, "playphone_submitscore", "()V", nullptr},
      {"exitDialog", AdmobHelper::exitDialog, "extiDialog", "()V", nullptr},
      {"SHOW_CHARTBOOST_FULLSCREEN", AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD", "()V",
       "CHARTBOOST FULLAD CALLED"},
      {"SHOW_SHARTBOOST_MOREAPP", AdmobHelper::SHOW_SHARTBOOST_MOREAPP, "showChartboost_MOREAPP", "()V",
       "CHARTBOOST MOREAPP CALLED"},
      {"SHOW_SHARTBOOST_VIDEO_ADD", AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD, "showChartboost_VIDEOADD", "()V",
       "CHARTBOOST VIDEO_ADD CALLED"},
      {"SHOW_SHARTBOOST_REWARDED_VIDEO", AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO, "showChartboost_VIDEOADD", "()V",
       "CHARTBOOST REWARDED_VIDEO CALLED"},
      {"SHOW_ADCOLONY_REWARDED_VIDEO", AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO, "Adcolony_V4V_Video", "()V",
       "ADCOLONY REWARDED_VIDEO CALLED"},
      {"APPNEXT_VIDEO_AD", AdmobHelper::APPNEXT_VIDEO_AD, "APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"},
      {"LeaderBoard", AdmobHelper::LeaderBoard, "viewBoard", "()V", "LeaderBoard CALLED"},
      {"showVideo", AdmobHelper::showVideo, "displayVideoAds", "()V", "showVideo"},
      {"viewBoard", AdmobHelper::viewBoard, "showLeaderBoard", "()V", "showLeaderBoard"},
      {"shareTwitter", AdmobHelper::shareTwitter, "shareTwitter", "()V", "shareTwitter"},
      {"ShareFb", AdmobHelper::ShareFb, "shareFb", "()V", "ShareFb"},
      {"isSignedIn", [](Director& d) { AdmobHelper::isSignedIn(d); }, "isSignedIn", "()V", "isSignedIn"},
      {"signIn", AdmobHelper::signIn, "gameServicesSignIn", "()V", "signIn leaderboard"},
      {"signOut", AdmobHelper::signOut, "gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"},
      {"submitScore", [](Director& d) { AdmobHelper::submitScore(d, 7); }, "Submit_Score", "(J)V",
       "Submit_Score leaderboard"},
      {"unlockAchievement", [](Director& d) { AdmobHelper::unlockAchievement(d, "ach"); }, "unlockAchievement", "()V",
       "unlockAchievement leaderboard"},
      {"incrementAchievement", [](Director& d) { AdmobHelper::incrementAchievement(d, "ach", 3); },
       "incrementAchievement", "()V", "incrementAchievement leaderboard"},
      {"showAchievements", AdmobHelper::showAchievements, "showAchievements", "()V", "showAchievements leaderboard"},
      {"showLeaderboards", AdmobHelper::showLeaderboards, "showLeaderBoard", "()V", "showLeaderBoard leaderboard"},
      {"showLeaderboard", [](Director& d) { AdmobHelper::showLeaderboard(d, "board"); }, "showLeaderboard", "()V",
       "showLeaderboard leaderboard"},
  };
  // The table is a function-local static, built at the first call and then shared, so returning a
  // reference is sound and both loops see the same rows.
  return cases;
}

using BridgeTest = GameTest;

TEST_F(BridgeTest, EveryMethodCallsItsHostMethodOnTheActivityClassThenLogs) {
  start();
  for (const BridgeCase& c : bridge_cases()) {
    SCOPED_TRACE(c.label);
    // Start-up and the row before leave records too. Clearing them here is what lets the checks
    // below ask for exactly one call and read it at index 0.
    clear_records();
    c.call(director());
    const auto& calls = host().host_bridge().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].class_path, "com/quillnestgames/duskledger/duskledgerhidden");
    EXPECT_EQ(calls[0].method, c.host_method);
    EXPECT_EQ(calls[0].signature, c.signature);
    // The whole log is compared, so a row with a null text also fails if its helper logs anything.
    EXPECT_EQ(host().log().lines(), c.log_text ? std::vector<std::string>{c.log_text} : std::vector<std::string>{});
    // The log line comes after the call attempt.
    if (c.log_text) {
      // The trace holds host calls and log lines in one sequence, which the two separate records
      // cannot show. With exactly two lines, the host line must be the first and the log line the
      // second.
      const auto& lines = host().trace().lines();
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_NE(lines[0].find(" host: "), std::string::npos);
      EXPECT_NE(lines[1].find(" log: "), std::string::npos);
    }
  }
}

TEST_F(BridgeTest, AHostWithoutTheMethodsStillGetsEveryLogLine) {
  headless::HostOptions options;
  // The missing methods are named in the options before the start. A host method used by two rows
  // goes in twice, which does no harm to the check.
  for (const BridgeCase& c : bridge_cases()) options.host_missing.emplace_back(c.host_method);
  start(options);
  for (const BridgeCase& c : bridge_cases()) {
    SCOPED_TRACE(c.label);
    clear_records();
    c.call(director());
    EXPECT_TRUE(host_methods().empty());
    EXPECT_EQ(host().log().lines(), c.log_text ? std::vector<std::string>{c.log_text} : std::vector<std::string>{});
  }
}

// Three runs cover the rule: a missing method leaves the flag as it was in both directions, and a
// found one sets it.
TEST_F(BridgeTest, AdFlagChangesOnlyWhenTheHostCallWasMade) {
  headless::HostOptions lacking;
  lacking.host_missing = {"hideAd", "showAd"};
  start(lacking);
  AdmobHelper::hideAd(director());
  // No showAd has been called in this test, so true is the value the flag had before hideAd, which
  // the failed call must leave alone.
  EXPECT_TRUE(AdmobHelper::isAdShowing);

  restart_process();
  start();
  AdmobHelper::hideAd(director());
  EXPECT_FALSE(AdmobHelper::isAdShowing);
  AdmobHelper::showAd(director());
  EXPECT_TRUE(AdmobHelper::isAdShowing);

  restart_process();
  start(lacking);
  // Cleared by hand because hideAd is missing in this run and could not do it. If the flag were
  // still true, showAd leaving it alone would look the same as showAd setting it.
  AdmobHelper::isAdShowing = false;
  AdmobHelper::showAd(director());
  EXPECT_FALSE(AdmobHelper::isAdShowing);
}

// The host method's signature ends in V, the JNI code for void, so the host has no answer to give
// back and the helper's result is false whatever went before.
TEST_F(BridgeTest, IsSignedInAnswersFalseEvenAfterSignIn) {
  start();
  AdmobHelper::signIn(director());
  EXPECT_FALSE(AdmobHelper::isSignedIn(director()));
  // Start-up and signIn have recorded calls as well, so only the last entry is looked at.
  EXPECT_EQ(host_methods().back(), "isSignedIn") << "the host is still asked";
}

// J is the JNI code for a 64-bit long. The argument is checked twice: in the recorded call and in
// the trace, which prints it between the signature and the word found.
TEST_F(BridgeTest, SubmitScorePassesItsSixtyFourBitArgument) {
  start();
  clear_records();
  AdmobHelper::submitScore(director(), 1234);
  const auto& calls = host().host_bridge().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "Submit_Score");
  EXPECT_EQ(calls[0].signature, "(J)V");
  ASSERT_TRUE(calls[0].arg.has_value());
  EXPECT_EQ(*calls[0].arg, 1234);
  EXPECT_EQ(trace("host"), (std::vector<std::string>{"Submit_Score (J)V 1234 found"}));
}

TEST_F(BridgeTest, HelpScreenWorksWhenTheHostLacksTheFullScreenAdvert) {
  headless::HostOptions options;
  options.host_missing = {"showFullAd"};
  start(options);
  clear_records();
  enter(game::help_scene(director()));
  ASSERT_NE(screen<game::Description>(), nullptr);
  // A call to a missing method still leaves a trace line, ending in missing instead of found,
  // although host_methods() does not list such calls.
  EXPECT_EQ(trace("host"), (std::vector<std::string>{"showFullAd ()V missing"}));
  EXPECT_TRUE(host().log().contains("Android full screen called"));
  host().back();
  // The Back key only asks for the change of scene; the frame carries it out.
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
}

}  // namespace
}  // namespace dusk::test
