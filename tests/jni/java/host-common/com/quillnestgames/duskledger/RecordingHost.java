package com.quillnestgames.duskledger;

/**
 * The services every test host has, each recording its call. A host variant is a
 * duskledgerhidden extending this (or CompleteHost): the library looks its methods up by
 * name with GetStaticMethodID, which finds a superclass's static methods too, and a variant
 * hides the ones it does differently.
 */
public class RecordingHost {
  protected RecordingHost() {}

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
}
