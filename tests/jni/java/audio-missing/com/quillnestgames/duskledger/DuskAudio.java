package com.quillnestgames.duskledger;

import java.util.ArrayList;
import java.util.List;

/**
 * An older audio class: playMusic without the loop flag (another signature, so missing),
 * no setEffectsVolume, and a playEffect that throws after recording its call.
 */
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

  public static void playMusic(String path) {
    record("playMusic(" + path + ")");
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
    throw new IllegalStateException("no sound pool");
  }
}
