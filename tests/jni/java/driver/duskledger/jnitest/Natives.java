package duskledger.jnitest;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The app's natives as a GL renderer calls them, reached through the app's own class loader,
 * with the library's clock injected: every frame first moves the clock on by its period, so a
 * minute of 120 Hz play takes no real time and any call pattern can be played exactly.
 */
final class Natives {
  static final String PACKAGE = "com.quillnestgames.duskledger.";
  static final long SECOND = 1_000_000_000L;
  static final long HZ_60 = SECOND / 60;
  static final int WIDTH = 1024;
  static final int HEIGHT = 768;

  private final ClassLoader loader;
  private final Class<?> renderer;
  private long nowNs;

  Natives(ClassLoader loader) throws ClassNotFoundException {
    this.loader = loader;
    this.renderer = Class.forName(PACKAGE + "DuskRenderer", true, loader);
  }

  /** Switches the library to the injected clock, starting at 0. */
  void useInjectedClock() throws Exception {
    nowNs = 0;
    call("nativeDebugSetClock", nowNs);
  }

  long now() {
    return nowNs;
  }

  /** Moves the clock by `ns` (negative: backwards) without drawing a frame. */
  void moveClock(long ns) throws Exception {
    nowNs += ns;
    call("nativeDebugSetClock", nowNs);
  }

  void frame(long periodNs) throws Exception {
    moveClock(periodNs);
    call("nativeRender");
  }

  void frames(int n) throws Exception {
    for (int i = 0; i < n; i++) frame(HZ_60);
  }

  /** Plays `seconds` at 60 Hz. */
  void waitSeconds(double seconds) throws Exception {
    frames((int) Math.round(seconds * 60));
  }

  // A tap at a design point, delivered as view pixels (origin top left) of the surface.
  void tap(float x, float y) throws Exception {
    touch("nativeTouchesBegin", x, y);
    touch("nativeTouchesEnd", x, y);
  }

  void touch(String entry, float designX, float designY) throws Exception {
    call(entry, 0, designX * WIDTH / 1024f, HEIGHT - designY * HEIGHT / 768f);
  }

  /** The scene dump's description of the running screen's node `name`, or null. */
  String describe(String name) throws Exception {
    return (String) call("nativeDebugDescribe", name);
  }

  /** The library's log lines since the last call. */
  List<String> takeLog() throws Exception {
    String text = (String) call("nativeDebugTakeLog");
    return text.isEmpty() ? List.of() : Arrays.asList(text.split("\n"));
  }

  /** Images of the running screens not yet uploaded: on the decoding thread or waiting for a frame. */
  int decodingCount() throws Exception {
    return (Integer) call("nativeDebugDecodingCount");
  }

  /** While held, the library's decoding thread starts no new file. */
  void holdDecoding(boolean held) throws Exception {
    call("nativeDebugHoldDecoding", held);
  }

  /** Waits for the decoding thread and uploads everything it made. */
  void finishDecoding() throws Exception {
    call("nativeDebugFinishDecoding");
  }

  /** The calls a recording class of the app (HostCallLog, DuskAudio) has seen since the last take. */
  List<String> take(String className) throws Exception {
    Class<?> c;
    try {
      c = Class.forName(PACKAGE + className, true, loader);
    } catch (ClassNotFoundException absent) {
      return List.of();
    }
    return new ArrayList<>(Arrays.asList((String[]) c.getMethod("take").invoke(null)));
  }

  Object call(String name, Object... args) throws Exception {
    Class<?>[] types = new Class<?>[args.length];
    for (int i = 0; i < args.length; i++) {
      Object a = args[i];
      types[i] = a instanceof Integer ? int.class
          : a instanceof Float ? float.class
          : a instanceof Long ? long.class
          : a instanceof Boolean ? boolean.class
          : a.getClass();
    }
    Method m = renderer.getMethod(name, types);
    try {
      return m.invoke(null, args);
    } catch (InvocationTargetException e) {
      throw new AssertionError(name + " threw into Java", e.getCause());
    }
  }

  static void check(boolean ok, String what) {
    if (!ok) throw new AssertionError(what);
  }

  static void expectContains(List<String> lines, String text, String what) {
    for (String l : lines) {
      if (l.contains(text)) return;
    }
    throw new AssertionError(what + ": no log line with \"" + text + "\" in " + lines);
  }
}
