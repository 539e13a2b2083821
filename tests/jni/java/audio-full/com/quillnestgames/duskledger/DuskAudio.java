package com.quillnestgames.duskledger;

/** The app's audio class with every method, recording each call in order instead of playing. */
public final class DuskAudio extends RecordingAudio {
  private DuskAudio() {}

  public static void playMusic(String path, boolean loop) {
    record("playMusic(" + path + "," + loop + ")");
  }

  public static void playEffect(String path) {
    record("playEffect(" + path + ")");
  }

  public static void setEffectsVolume(float volume) {
    record("setEffectsVolume(" + volume + ")");
  }
}
