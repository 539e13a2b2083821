package com.quillnestgames.duskledger;

/**
 * An older audio class: playMusic without the loop flag (another signature, so missing),
 * no setEffectsVolume, and a playEffect that throws after recording its call.
 */
public final class DuskAudio extends RecordingAudio {
  private DuskAudio() {}

  public static void playMusic(String path) {
    record("playMusic(" + path + ")");
  }

  public static void playEffect(String path) {
    record("playEffect(" + path + ")");
    throw new IllegalStateException("no sound pool");
  }
}
