/*
 * Forwards each request of the game to the host bridge as a HostService value, so no Java name or
 * signature appears here. The public methods go through ask(), which makes the request first and
 * logs afterwards. Only the two banner methods look at the result, to keep banner_advert_showing
 * in step with the host; the others ignore it. Each request stands alone, with no order required
 * between them.
 */
#include "game/platform/host_services.h"

#include <optional>

#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"
#include "engine/scene/director.h"

namespace dusk::game {

// True before any request, so the banner counts as showing until a hide request succeeds.
bool HostServices::banner_advert_showing = true;

namespace {

// Asks for the service, then writes the log text (null: nothing logged).
bool ask(Director& d, HostService service, const char* log_text, std::optional<std::int64_t> score = std::nullopt) {
  // The result is held back so that the log line can follow the attempt and still be written when
  // the host did nothing. An empty score means that the service takes no number.
  const bool done = d.host().request(service, score);
  if (log_text) d.logger().write(log_text);
  return done;
}

}  // namespace

using S = HostService;

void HostServices::hide_banner_advert(Director& d) {
  // Changes the flag only on success; a host without this service leaves the last known state in
  // place.
  if (ask(d, S::kHideBannerAdvert, nullptr)) banner_advert_showing = false;
}
void HostServices::show_banner_advert(Director& d) {
  if (ask(d, S::kShowBannerAdvert, nullptr)) banner_advert_showing = true;
}
void HostServices::show_fullscreen_advert(Director& d) { ask(d, S::kFullscreenAdvert, "Android full screen called"); }
void HostServices::preload_fullscreen_advert(Director& d) { ask(d, S::kPreloadFullscreenAdvert, nullptr); }
void HostServices::share_app(Director& d) { ask(d, S::kShareApp, nullptr); }
void HostServices::rate_app(Director& d) { ask(d, S::kRateApp, nullptr); }
void HostServices::more_games(Director& d) { ask(d, S::kMoreGames, nullptr); }
void HostServices::show_game_description(Director& d) { ask(d, S::kGameDescription, nullptr); }
void HostServices::show_playphone_leaderboard(Director& d) { ask(d, S::kPlayphoneLeaderboard, nullptr); }
void HostServices::submit_playphone_score(Director& d) { ask(d, S::kPlayphoneSubmitScore, nullptr); }
void HostServices::exit_dialog(Director& d) { ask(d, S::kExitDialog, nullptr); }
void HostServices::show_chartboost_fullscreen_advert(Director& d) {
  ask(d, S::kChartboostFullscreenAdvert, "CHARTBOOST FULLAD CALLED");
}
void HostServices::show_chartboost_more_apps(Director& d) { ask(d, S::kChartboostMoreApps, "CHARTBOOST MOREAPP CALLED"); }
void HostServices::show_chartboost_video_advert(Director& d) {
  ask(d, S::kChartboostVideoAdvert, "CHARTBOOST VIDEO_ADD CALLED");
}
void HostServices::show_chartboost_rewarded_video(Director& d) {
  // The same service value as show_chartboost_video_advert, so the host cannot tell the two apart;
  // the log text can.
  ask(d, S::kChartboostVideoAdvert, "CHARTBOOST REWARDED_VIDEO CALLED");
}
void HostServices::show_adcolony_rewarded_video(Director& d) {
  ask(d, S::kAdcolonyRewardedVideo, "ADCOLONY REWARDED_VIDEO CALLED");
}
void HostServices::show_appnext_video_advert(Director& d) { ask(d, S::kAppnextVideoAdvert, "APPNEXT_VIDEO_AD CALLED"); }
// Not the service behind show_leader_board, despite the log text: this one asks for kBoardView,
// that one for kLeaderboards.
void HostServices::show_board_view(Director& d) { ask(d, S::kBoardView, "LeaderBoard CALLED"); }
void HostServices::show_video_advert(Director& d) { ask(d, S::kVideoAdvert, "showVideo"); }
void HostServices::show_leader_board(Director& d) { ask(d, S::kLeaderboards, "showLeaderBoard"); }
void HostServices::share_on_twitter(Director& d) { ask(d, S::kShareOnTwitter, "shareTwitter"); }
void HostServices::share_on_facebook(Director& d) { ask(d, S::kShareOnFacebook, "ShareFb"); }
bool HostServices::is_signed_in(Director& d) {
  // The result of ask() says whether the request was made, not whether a player is signed in, so
  // it is not returned.
  ask(d, S::kSignedInQuery, "isSignedIn");
  return false;
}
void HostServices::sign_in(Director& d) { ask(d, S::kSignIn, "signIn leaderboard"); }
void HostServices::sign_out(Director& d) { ask(d, S::kSignOut, "gameServicesSignOut leaderboard"); }
void HostServices::submit_score(Director& d, std::int64_t score) {
  // The one request that carries a number; a score of 0 is still passed on, since it differs from
  // an empty optional.
  ask(d, S::kSubmitScore, "Submit_Score leaderboard", score);
}
void HostServices::unlock_achievement(Director& d, const char*) {
  ask(d, S::kUnlockAchievement, "unlockAchievement leaderboard");
}
void HostServices::increment_achievement(Director& d, const char*, int) {
  ask(d, S::kIncrementAchievement, "incrementAchievement leaderboard");
}
void HostServices::show_achievements(Director& d) { ask(d, S::kAchievements, "showAchievements leaderboard"); }
// Shares kLeaderboards with show_leader_board and differs in the log text alone. show_leaderboard
// below asks for a separate service, kLeaderboard, and its identifier is not sent.
void HostServices::show_leaderboards(Director& d) { ask(d, S::kLeaderboards, "showLeaderBoard leaderboard"); }
void HostServices::show_leaderboard(Director& d, const char*) { ask(d, S::kLeaderboard, "showLeaderboard leaderboard"); }

}  // namespace dusk::game
