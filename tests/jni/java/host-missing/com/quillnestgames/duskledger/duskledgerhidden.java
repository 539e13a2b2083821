package com.quillnestgames.duskledger;

/**
 * An older host: no rateUs or displayVideoAds, shareApp not static, Submit_Score taking an int,
 * and a moreGames that throws. It extends RecordingHost, not CompleteHost, so the missing
 * methods are missing from the whole class.
 */
public final class duskledgerhidden extends RecordingHost {
  private duskledgerhidden() {}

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
