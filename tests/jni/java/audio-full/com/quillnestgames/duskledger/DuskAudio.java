package com.quillnestgames.duskledger;

import java.util.ArrayList;
import java.util.List;

/** The app's audio class with every method, recording each call in order instead of playing. */
public final class DuskAudio {
  private static final List<String> calls = new ArrayList<>();

  private DuskAudio() {}

  private static synchronized void record(String call) {
    calls.add(call);
  }

  /** The calls since the last take. */
  public static synchronized String[] take() {
    String[] out = calls.toArray(new String[0]);
    calls.clear();
    return out;
  }

  public static void playMusic(String path, boolean loop) {
    record("playMusic(" + path + "," + loop + ")");
  }

  public static void pauseMusic() {
    record("pauseMusic()");
  }

  public static void resumeMusic() {
    record("resumeMusic()");
  }

  public static void setMusicVolume(float volume) {
    record("setMusicVolume(" + volume + ")");
  }

  public static void playEffect(String path) {
    record("playEffect(" + path + ")");
  }

  public static void setEffectsVolume(float volume) {
    record("setEffectsVolume(" + volume + ")");
  }
}
