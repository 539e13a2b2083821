#pragma once

#include <cstdint>

#include "engine/scene/director.h"

namespace dusk::game {

// JNI class path of the host activity that holds every static method below.
extern const char* const AppActivityClassName;

// The host activity's services (adverts, sharing, rating, game services, the exit dialog).
// Each method calls one static method of the host by name and JNI signature through the
// director's host bridge and returns at once; a missing method is skipped silently and the
// method's log text is written either way.
class AdmobHelper {
 public:
  AdmobHelper() = delete;

  // Set by hideAd / showAd when their host call was made; nothing reads it.
  static bool isAdShowing;

  static void hideAd(Director& d);
  static void showAd(Director& d);
  static void showAdFullScreen(Director& d);
  static void Prealod_fullad(Director& d);
  static void shareApp(Director& d);
  static void rateUs(Director& d);
  static void moreGames(Director& d);
  static void game_desc(Director& d);
  static void playphone_showLederBoard(Director& d);
  static void playphone_submitscore(Director& d);
  static void exitDialog(Director& d);
  static void SHOW_CHARTBOOST_FULLSCREEN(Director& d);
  static void SHOW_SHARTBOOST_MOREAPP(Director& d);
  static void SHOW_SHARTBOOST_VIDEO_ADD(Director& d);
  static void SHOW_SHARTBOOST_REWARDED_VIDEO(Director& d);
  static void SHOW_ADCOLONY_REWARDED_VIDEO(Director& d);
  static void APPNEXT_VIDEO_AD(Director& d);
  static void LeaderBoard(Director& d);
  static void showVideo(Director& d);
  static void viewBoard(Director& d);
  static void shareTwitter(Director& d);
  static void ShareFb(Director& d);
  // Answers false in every case: the host reports nothing back.
  static bool isSignedIn(Director& d);
  static void signIn(Director& d);
  static void signOut(Director& d);
  static void submitScore(Director& d, long score);
  static void unlockAchievement(Director& d, const char* id);
  static void incrementAchievement(Director& d, const char* id, int steps);
  static void showAchievements(Director& d);
  static void showLeaderboards(Director& d);
  static void showLeaderboard(Director& d, const char* id);
};

}  // namespace dusk::game
