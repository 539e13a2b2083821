package com.quillnestgames.duskledger;

import java.util.ArrayList;
import java.util.List;

/** Every host method the library called, in order: "name" or "name(arg)", then the calling thread. */
public final class HostCallLog {
  private static final List<String> calls = new ArrayList<>();

  private HostCallLog() {}

  public static synchronized void record(String call) {
    calls.add(call + " on " + Thread.currentThread().getName());
  }

  /** The calls since the last take. */
  public static synchronized String[] take() {
    String[] out = calls.toArray(new String[0]);
    calls.clear();
    return out;
  }
}
