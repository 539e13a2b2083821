/*
 * Maps each HostService to the Java method that carries it out. The table is indexed directly by
 * the enum's value, so its order is a rule, and a compile-time check enforces it before
 * java_method() relies on it. describe_java_call() builds its text from the same lookup, so a
 * trace cannot name a different method from the one the table gives.
 */
#include "hosts/android/java_methods.h"

#include <iterator>

namespace dusk::android {

namespace {

// The service is stored beside its method only so that the order can be checked; lookups never
// read it.
struct Row {
  HostService service;
  JavaMethod method;
};

// In HostService order; checked below, so a service added without its method fails to build.
constexpr Row kRows[] = {
    {HostService::kHideBannerAdvert, {"hideAd", "()V"}},
    {HostService::kShowBannerAdvert, {"showAd", "()V"}},
    {HostService::kFullscreenAdvert, {"showFullAd", "()V"}},
    {HostService::kPreloadFullscreenAdvert, {"Prealod_fullad", "()V"}},
    {HostService::kShareApp, {"shareApp", "()V"}},
    {HostService::kRateApp, {"rateUs", "()V"}},
    {HostService::kMoreGames, {"moreGames", "()V"}},
    {HostService::kGameDescription, {"game_desc", "()V"}},
    {HostService::kPlayphoneLeaderboard, {"playphone_showLederBoard", "()V"}},
    {HostService::kPlayphoneSubmitScore, {"playphone_submitscore", "()V"}},
    {HostService::kExitDialog, {"extiDialog", "()V"}},
    {HostService::kChartboostFullscreenAdvert, {"showChartboost_FULLAD", "()V"}},
    {HostService::kChartboostMoreApps, {"showChartboost_MOREAPP", "()V"}},
    {HostService::kChartboostVideoAdvert, {"showChartboost_VIDEOADD", "()V"}},
    {HostService::kAdcolonyRewardedVideo, {"Adcolony_V4V_Video", "()V"}},
    {HostService::kAppnextVideoAdvert, {"APPNEXT_VIDEO_AD", "()V"}},
    {HostService::kBoardView, {"viewBoard", "()V"}},
    {HostService::kVideoAdvert, {"displayVideoAds", "()V"}},
    {HostService::kLeaderboards, {"showLeaderBoard", "()V"}},
    {HostService::kShareOnTwitter, {"shareTwitter", "()V"}},
    {HostService::kShareOnFacebook, {"shareFb", "()V"}},
    {HostService::kSignedInQuery, {"isSignedIn", "()V"}},
    {HostService::kSignIn, {"gameServicesSignIn", "()V"}},
    {HostService::kSignOut, {"gameServicesSignOut", "()V"}},
    {HostService::kSubmitScore, {"Submit_Score", "(J)V"}},
    {HostService::kUnlockAchievement, {"unlockAchievement", "()V"}},
    {HostService::kIncrementAchievement, {"incrementAchievement", "()V"}},
    {HostService::kAchievements, {"showAchievements", "()V"}},
    {HostService::kLeaderboard, {"showLeaderboard", "()V"}},
};

constexpr bool rows_in_service_order() {
  // Comes before the loop, which would otherwise index past the end of a table that is too short.
  if (std::size(kRows) != kHostServiceCount) return false;
  for (int i = 0; i < kHostServiceCount; ++i)
    if (static_cast<int>(kRows[i].service) != i) return false;
  return true;
}
// Swapping the kSignIn and kSignOut rows, for example, stops the build, where otherwise each
// request would reach the other's method.
static_assert(rows_in_service_order(), "one Java method per host service, in HostService order");

}  // namespace

// Takes constant time with no search. The service must be a real enumerator, as the index is not
// checked. The reference points into static data and stays valid for the whole run.
const JavaMethod& java_method(HostService service) { return kRows[static_cast<int>(service)].method; }

std::string describe_java_call(HostService service, std::optional<std::int64_t> score) {
  const JavaMethod& m = java_method(service);
  // Starts from a std::string because two character pointers cannot be joined with +.
  std::string text = std::string(m.name) + " " + m.signature;
  // Tests for presence, not value: kSubmitScore with 0 gives "Submit_Score (J)V 0", and kShareApp
  // without a score gives "shareApp ()V".
  if (score) text += " " + std::to_string(*score);
  return text;
}

}  // namespace dusk::android
