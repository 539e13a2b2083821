/*
 * Turns each service the game asks for into a call of one static void Java method on the host
 * activity. A public method hands its HostMethod constant to call(), which passes class path,
 * name, signature and the optional number to the director's host bridge and then writes the
 * constant's log text. The bridge's answer matters to hideAd and showAd, which use it to keep the
 * one piece of shared state, isAdShowing; the other methods drop it. No method here needs another
 * to have run first.
 */
#include "game/platform/admob_helper.h"

#include <optional>

#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"

namespace dusk::game {

// The header's extern declaration gives this pointer external linkage; a const at namespace scope
// would otherwise be private to this source file. JNI class paths use slashes where Java source
// has dots.
const char* const AppActivityClassName = "com/quillnestgames/duskledger/duskledgerhidden";
// Starts true, so the advert counts as showing until a hideAd call gets through. One flag serves
// the whole process, whichever Director is passed.
bool AdmobHelper::isAdShowing = true;

namespace {

// One host method: its name, JNI signature and the log text written after the attempt.
struct HostMethod {
  const char* name;
  // "()V" takes nothing and returns void, "(J)V" takes one Java long. It must agree with whether
  // call() is given an arg.
  const char* signature;
  const char* log_text;  // null: nothing logged
};

// Returns the bridge's answer on whether the host call was made. The arg stays empty for the "()V"
// methods; submitScore is the one caller that fills it.
bool call(Director& d, const HostMethod& m, std::optional<std::int64_t> arg = std::nullopt) {
  const bool found = d.host().call_static_void(AppActivityClassName, m.name, m.signature, arg);
  // Written whatever `found` says, so a line in the log shows that the game asked, not that the
  // host acted.
  if (m.log_text) d.logger().write(m.log_text);
  return found;
}

// The host resolves by exact name: "showLeaderBoard" and "showLeaderboard" are two methods.
constexpr HostMethod kHideAd{"hideAd", "()V", nullptr};
constexpr HostMethod kShowAd{"showAd", "()V", nullptr};
constexpr HostMethod kShowFullAd{"showFullAd", "()V", "Android full screen called"};
// The spelling is the lookup key: changing it here without changing the Java method would make the
// lookup miss, and the call would be skipped silently.
constexpr HostMethod kPreloadFullAd{"Prealod_fullad", "()V", nullptr};
constexpr HostMethod kShareApp{"shareApp", "()V", nullptr};
constexpr HostMethod kRateUs{"rateUs", "()V", nullptr};
constexpr HostMethod kMoreGames{"moreGames", "()V", nullptr};
constexpr HostMethod kGameDesc{"game_desc", "()V", nullptr};
constexpr HostMethod kPlayphoneBoard{"playphone_showLederBoard", "()V", nullptr};
constexpr HostMethod kPlayphoneScore{"playphone_submitscore", "()V", nullptr};
// Also looked up under exactly this spelling.
constexpr HostMethod kExitDialog{"extiDialog", "()V", nullptr};
constexpr HostMethod kChartboostFull{"showChartboost_FULLAD", "()V", "CHARTBOOST FULLAD CALLED"};
constexpr HostMethod kChartboostMore{"showChartboost_MOREAPP", "()V", "CHARTBOOST MOREAPP CALLED"};
// The video advert has no host method of its own; it shares Chartboost's video entry.
constexpr HostMethod kChartboostVideo{"showChartboost_VIDEOADD", "()V", "CHARTBOOST VIDEO_ADD CALLED"};
// Reaches the same Java method as kChartboostVideo; only the log text tells the two requests
// apart.
constexpr HostMethod kChartboostRewarded{"showChartboost_VIDEOADD", "()V", "CHARTBOOST REWARDED_VIDEO CALLED"};
constexpr HostMethod kAdcolony{"Adcolony_V4V_Video", "()V", "ADCOLONY REWARDED_VIDEO CALLED"};
constexpr HostMethod kAppnext{"APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"};
// The names cross over here: kLeaderBoard calls "viewBoard", while kViewBoard calls
// "showLeaderBoard".
constexpr HostMethod kLeaderBoard{"viewBoard", "()V", "LeaderBoard CALLED"};
constexpr HostMethod kShowVideo{"displayVideoAds", "()V", "showVideo"};
constexpr HostMethod kViewBoard{"showLeaderBoard", "()V", "showLeaderBoard"};
constexpr HostMethod kShareTwitter{"shareTwitter", "()V", "shareTwitter"};
constexpr HostMethod kShareFb{"shareFb", "()V", "ShareFb"};
constexpr HostMethod kIsSignedIn{"isSignedIn", "()V", "isSignedIn"};
constexpr HostMethod kSignIn{"gameServicesSignIn", "()V", "signIn leaderboard"};
constexpr HostMethod kSignOut{"gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"};
constexpr HostMethod kSubmitScore{"Submit_Score", "(J)V", "Submit_Score leaderboard"};
constexpr HostMethod kUnlock{"unlockAchievement", "()V", "unlockAchievement leaderboard"};
constexpr HostMethod kIncrement{"incrementAchievement", "()V", "incrementAchievement leaderboard"};
constexpr HostMethod kShowAchievements{"showAchievements", "()V", "showAchievements leaderboard"};
// Same Java method as kViewBoard, with a different log text.
constexpr HostMethod kShowLeaderboards{"showLeaderBoard", "()V", "showLeaderBoard leaderboard"};
constexpr HostMethod kShowLeaderboard{"showLeaderboard", "()V", "showLeaderboard leaderboard"};

}  // namespace

void AdmobHelper::hideAd(Director& d) {
  // The flag follows the host: when the call could not be made it keeps its old value, so a first
  // hideAd that finds no method leaves it true.
  if (call(d, kHideAd)) isAdShowing = false;
}
void AdmobHelper::showAd(Director& d) {
  if (call(d, kShowAd)) isAdShowing = true;
}
void AdmobHelper::showAdFullScreen(Director& d) { call(d, kShowFullAd); }
void AdmobHelper::Prealod_fullad(Director& d) { call(d, kPreloadFullAd); }
void AdmobHelper::shareApp(Director& d) { call(d, kShareApp); }
void AdmobHelper::rateUs(Director& d) { call(d, kRateUs); }
void AdmobHelper::moreGames(Director& d) { call(d, kMoreGames); }
void AdmobHelper::game_desc(Director& d) { call(d, kGameDesc); }
void AdmobHelper::playphone_showLederBoard(Director& d) { call(d, kPlayphoneBoard); }
void AdmobHelper::playphone_submitscore(Director& d) { call(d, kPlayphoneScore); }
void AdmobHelper::exitDialog(Director& d) { call(d, kExitDialog); }
void AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN(Director& d) { call(d, kChartboostFull); }
void AdmobHelper::SHOW_SHARTBOOST_MOREAPP(Director& d) { call(d, kChartboostMore); }
void AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD(Director& d) { call(d, kChartboostVideo); }
void AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO(Director& d) { call(d, kChartboostRewarded); }
void AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO(Director& d) { call(d, kAdcolony); }
void AdmobHelper::APPNEXT_VIDEO_AD(Director& d) { call(d, kAppnext); }
void AdmobHelper::LeaderBoard(Director& d) { call(d, kLeaderBoard); }
void AdmobHelper::showVideo(Director& d) { call(d, kShowVideo); }
void AdmobHelper::viewBoard(Director& d) { call(d, kViewBoard); }
void AdmobHelper::shareTwitter(Director& d) { call(d, kShareTwitter); }
void AdmobHelper::ShareFb(Director& d) { call(d, kShareFb); }
bool AdmobHelper::isSignedIn(Director& d) {
  call(d, kIsSignedIn);
  return false;
}
void AdmobHelper::signIn(Director& d) { call(d, kSignIn); }
void AdmobHelper::signOut(Director& d) { call(d, kSignOut); }
// A C++ long has 32 bits on some Android ABIs, while the J in the signature is always 64, so the
// score is widened first.
void AdmobHelper::submitScore(Director& d, long score) { call(d, kSubmitScore, static_cast<std::int64_t>(score)); }
void AdmobHelper::unlockAchievement(Director& d, const char*) { call(d, kUnlock); }
// Neither the identifier nor the step count reaches the host: 5 steps make the same single call as
// 1.
void AdmobHelper::incrementAchievement(Director& d, const char*, int) { call(d, kIncrement); }
void AdmobHelper::showAchievements(Director& d) { call(d, kShowAchievements); }
void AdmobHelper::showLeaderboards(Director& d) { call(d, kShowLeaderboards); }
void AdmobHelper::showLeaderboard(Director& d, const char*) { call(d, kShowLeaderboard); }

}  // namespace dusk::game
