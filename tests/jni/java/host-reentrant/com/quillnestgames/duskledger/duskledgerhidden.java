package com.quillnestgames.duskledger;

/**
 * A host whose services call straight back into the library, as a careless activity might:
 * the full advert runs a frame and a pause and resume; rateUs runs a frame, taps the share
 * button and presses Back. Every method records its call first.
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

  public static void shareApp() {
    HostCallLog.record("shareApp");
  }

  public static void rateUs() {
    HostCallLog.record("rateUs");
    DuskRenderer.nativeRender();
    // The share button's design point (969, 410) as view pixels of the 1024 x 768 surface.
    DuskRenderer.nativeTouchesBegin(0, 969f, 768f - 410f);
    DuskRenderer.nativeTouchesEnd(0, 969f, 768f - 410f);
    DuskRenderer.nativeOnBackPressed();
  }

  public static void moreGames() {
    HostCallLog.record("moreGames");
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
    DuskRenderer.nativeRender();
    DuskRenderer.nativeOnPause();
    DuskRenderer.nativeOnResume();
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

  public static void displayVideoAds() {
    HostCallLog.record("displayVideoAds");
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

  public static void Submit_Score(long score) {
    HostCallLog.record("Submit_Score(" + score + ")");
  }
}
