package com.quillnestgames.duskledger;

/** Every static method the library may reach, each recording its call. */
public class CompleteHost extends RecordingHost {
  protected CompleteHost() {}

  public static void shareApp() {
    HostCallLog.record("shareApp");
  }

  public static void rateUs() {
    HostCallLog.record("rateUs");
  }

  public static void moreGames() {
    HostCallLog.record("moreGames");
  }

  public static void displayVideoAds() {
    HostCallLog.record("displayVideoAds");
  }

  public static void Submit_Score(long score) {
    HostCallLog.record("Submit_Score(" + score + ")");
  }
}
