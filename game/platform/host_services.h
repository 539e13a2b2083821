#pragma once

#include <cstdint>

namespace dusk {
class Director;
}

namespace dusk::game {

// The platform's services as the game asks for them: adverts, sharing, rating, game
// services and the exit dialog. Each asks the director's host bridge for one service and
// returns at once; a service the host lacks is skipped, and the call's log text, where it
// has one, is written either way, after the attempt.
class HostServices {
 public:
  HostServices() = delete;

  // Set by hide/show_banner_advert when the host did it; nothing reads it.
  static bool banner_advert_showing;

  static void hide_banner_advert(Director& d);
  static void show_banner_advert(Director& d);
  static void show_fullscreen_advert(Director& d);
  static void preload_fullscreen_advert(Director& d);
  static void share_app(Director& d);
  static void rate_app(Director& d);
  static void more_games(Director& d);
  static void show_game_description(Director& d);
  static void show_playphone_leaderboard(Director& d);
  static void submit_playphone_score(Director& d);
  static void exit_dialog(Director& d);
  static void show_chartboost_fullscreen_advert(Director& d);
  static void show_chartboost_more_apps(Director& d);
  static void show_chartboost_video_advert(Director& d);
  // Chartboost has no rewarded entry of its own: this asks for its video advert.
  static void show_chartboost_rewarded_video(Director& d);
  static void show_adcolony_rewarded_video(Director& d);
  static void show_appnext_video_advert(Director& d);
  static void show_board_view(Director& d);
  static void show_video_advert(Director& d);
  static void show_leader_board(Director& d);
  static void share_on_twitter(Director& d);
  static void share_on_facebook(Director& d);
  // Answers false in every case: the host reports nothing back.
  static bool is_signed_in(Director& d);
  static void sign_in(Director& d);
  static void sign_out(Director& d);
  static void submit_score(Director& d, std::int64_t score);
  // The host's entries take no arguments: the identifier and the steps stay here.
  static void unlock_achievement(Director& d, const char* id);
  static void increment_achievement(Director& d, const char* id, int steps);
  static void show_achievements(Director& d);
  static void show_leaderboards(Director& d);
  static void show_leaderboard(Director& d, const char* id);
};

}  // namespace dusk::game
