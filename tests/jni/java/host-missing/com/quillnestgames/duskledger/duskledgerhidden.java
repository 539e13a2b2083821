package com.quillnestgames.duskledger;

/**
 * An older host: no rateUs or displayVideoAds, shareApp not static, Submit_Score taking an int,
 * and a moreGames that throws.
 */
public final class duskledgerhidden {
  private duskledgerhidden() {}

  public static void hideAd() {
    HostCallLog.record("hideAd");
  }

  public static void showAd() {
    HostCallLog.record("showAd");
  }

  public static void showFullAd() {
    HostCallLog.record("showFullAd");
  }

  public static void Prealod_fullad() {
    HostCallLog.record("Prealod_fullad");
  }

  public static void game_desc() {
    HostCallLog.record("game_desc");
  }

  public static void playphone_showLederBoard() {
    HostCallLog.record("playphone_showLederBoard");
  }

  public static void playphone_submitscore() {
    HostCallLog.record("playphone_submitscore");
  }

  public static void extiDialog() {
    HostCallLog.record("extiDialog");
  }

  public static void showChartboost_FULLAD() {
    HostCallLog.record("showChartboost_FULLAD");
  }

  public static void showChartboost_MOREAPP() {
    HostCallLog.record("showChartboost_MOREAPP");
  }

  public static void showChartboost_VIDEOADD() {
    HostCallLog.record("showChartboost_VIDEOADD");
  }

  public static void Adcolony_V4V_Video() {
    HostCallLog.record("Adcolony_V4V_Video");
  }

  public static void APPNEXT_VIDEO_AD() {
    HostCallLog.record("APPNEXT_VIDEO_AD");
  }

  public static void viewBoard() {
    HostCallLog.record("viewBoard");
  }

  public static void showLeaderBoard() {
    HostCallLog.record("showLeaderBoard");
  }

  public static void shareTwitter() {
    HostCallLog.record("shareTwitter");
  }

  public static void shareFb() {
    HostCallLog.record("shareFb");
  }

  public static void isSignedIn() {
    HostCallLog.record("isSignedIn");
  }

  public static void gameServicesSignIn() {
    HostCallLog.record("gameServicesSignIn");
  }

  public static void gameServicesSignOut() {
    HostCallLog.record("gameServicesSignOut");
  }

  public static void unlockAchievement() {
    HostCallLog.record("unlockAchievement");
  }

  public static void incrementAchievement() {
    HostCallLog.record("incrementAchievement");
  }

  public static void showAchievements() {
    HostCallLog.record("showAchievements");
  }

  public static void showLeaderboard() {
    HostCallLog.record("showLeaderboard");
  }

  // Not static: GetStaticMethodID must not find it.
  public void shareApp() {
    HostCallLog.record("shareApp");
  }

  // A host whose service fails: the library must clear the exception and go on.
  public static void moreGames() {
    HostCallLog.record("moreGames");
    throw new IllegalStateException("no store app on this device");
  }

  // The wrong signature, (I)V instead of (J)V.
  public static void Submit_Score(int score) {
    HostCallLog.record("Submit_Score(int " + score + ")");
  }
}
