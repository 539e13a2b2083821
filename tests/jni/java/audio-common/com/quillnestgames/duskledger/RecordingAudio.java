package com.quillnestgames.duskledger;

import java.util.ArrayList;
import java.util.List;

/**
 * What both test audio classes share: the call log and the methods they do alike. A variant
 * is a DuskAudio extending this; the library finds the inherited static methods by name.
 */
public class RecordingAudio {
  private static final List<String> calls = new ArrayList<>();

  protected RecordingAudio() {}

  protected static synchronized void record(String call) {
    calls.add(call);
  }

  /** The calls since the last take. */
  public static synchronized String[] take() {
    String[] out = calls.toArray(new String[0]);
    calls.clear();
    return out;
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
}
