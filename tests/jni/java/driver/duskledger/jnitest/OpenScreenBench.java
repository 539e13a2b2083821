package duskledger.jnitest;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Opening screens cold on the Android path: libduskledger.so in this JVM, the GLES2 renderer on
 * an EGL pbuffer, natives called from a render thread, the library's own texture settings. The
 * play goes from the main menu to the case selection, the level selection and the first search
 * level, each opened for the first time in the process, so every image is new. For each screen
 * it times the longest entry from the tap to the frame that shows it ("open", what the player
 * waits for) and the worst of the frames after it, at least half a second of them and on until
 * every image is uploaded ("later").
 *
 * <p>The parent run starts fresh JVMs, alternately with the decoding thread on and off (off:
 * every image decoded in the frame that builds the screen, as before), so a busy machine slows
 * both alike, and prints the median and range of each figure and the on / off ratio.
 */
final class OpenScreenBench {
  private record Screen(String name, float tapX, float tapY, String node, double secondsAfter) {}

  // The playthrough's taps: play, case 1, level 1.
  private static final Screen[] SCREENS = {
      new Screen("case selection", 580.90f, 310.07f, "case1_button", 4.5),
      new Screen("level selection", 176f, 537f, "level1_button", 3.0),
      new Screen("search level", 300f, 540f, "hint_button", 1.0),
  };
  private static final String RESULT = "result ";
  private static final int LATER_FRAMES = 30;

  private OpenScreenBench() {}

  /** One child run: prints "result SCREEN open|later MS" lines. */
  static void child(Natives app, Path dataDir, String assetsDir, boolean worker) throws Exception {
    String failure = EglSurface.create(Natives.WIDTH, Natives.HEIGHT);
    Natives.check(failure == null, "no GL context: " + failure);
    app.useInjectedClock();
    app.call("nativeSetDataDir", dataDir.toString());
    app.call("nativeSetAssetsDir", assetsDir);
    app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
    if (!worker) app.call("nativeDebugSetDecodingThread", false);
    play(app, 2);
    app.finishDecoding();
    for (Screen s : SCREENS) {
      // A tap may build the next screen in its touch handler, or a timer in a later frame:
      // "open" is the longest single entry from the tap to the frame that shows it.
      double open = Math.max(timed(app, "nativeTouchesBegin", s), timed(app, "nativeTouchesEnd", s));
      int frames = 0;
      do {
        Natives.check(++frames <= 600, s.name + " did not open");
        open = Math.max(open, timedFrame(app));
      } while (app.describe(s.node) == null);
      // The same number of frames after it in both modes, and on until every image is up.
      double later = 0;
      int n = 0;
      for (; n < LATER_FRAMES || (app.decodingCount() > 0 && n < 600); n++) {
        // A display's refresh apart, as a phone calls them: the worker gets its time between.
        Thread.sleep(16);
        later = Math.max(later, timedFrame(app));
      }
      Natives.check(app.decodingCount() == 0, s.name + ": images still waiting after 600 frames");
      System.out.printf("%s%s|open|%.3f%n", RESULT, s.name, open);
      System.out.printf("%s%s|later|%.3f%n", RESULT, s.name, later);
      play(app, s.secondsAfter);
    }
    for (String line : app.takeLog()) {
      Natives.check(!line.contains("cannot load") && !line.contains("GL error"), "log: " + line);
    }
    EglSurface.destroy();
  }

  private static double timed(Natives app, String touch, Screen s) throws Exception {
    long t0 = System.nanoTime();
    app.touch(touch, s.tapX, s.tapY);
    return (System.nanoTime() - t0) / 1e6;
  }

  // One frame, then the driver's queue drained, untimed: unpaced frames would otherwise queue
  // up in llvmpipe until the next texture upload waits for all of them.
  private static double timedFrame(Natives app) throws Exception {
    app.moveClock(Natives.HZ_60);
    long t0 = System.nanoTime();
    app.call("nativeRender");
    double ms = (System.nanoTime() - t0) / 1e6;
    EglSurface.finish();
    return ms;
  }

  private static void play(Natives app, double seconds) throws Exception {
    for (int i = 0; i < Math.round(seconds * 60); i++) timedFrame(app);
  }

  /** The parent: `pairs` runs of each mode, interleaved, each in a fresh JVM. */
  static void run(String[] args, int pairs) throws Exception {
    Map<String, List<Double>> figures = new LinkedHashMap<>();
    for (int i = 0; i < pairs; i++) {
      for (String mode : new String[] {"on", "off"}) {
        for (String line : runChild(args, mode)) {
          String[] f = line.substring(RESULT.length()).split("\\|");
          figures.computeIfAbsent(f[0] + "|" + f[1] + "|" + mode, k -> new ArrayList<>()).add(Double.parseDouble(f[2]));
        }
      }
    }
    System.out.printf("%d runs per mode, load average %s%n", pairs, Files.readString(Path.of("/proc/loadavg")).trim());
    System.out.printf("%-16s %-6s %-26s %-26s %s%n", "screen", "frame", "worker on: median (range)",
        "worker off: median (range)", "on / off");
    for (Screen s : SCREENS) {
      for (String what : new String[] {"open", "later"}) {
        List<Double> on = figures.getOrDefault(s.name + "|" + what + "|on", List.of());
        List<Double> off = figures.getOrDefault(s.name + "|" + what + "|off", List.of());
        Natives.check(on.size() == pairs && off.size() == pairs, s.name + ": missing figures");
        System.out.printf("%-16s %-6s %-26s %-26s %.2f%n", s.name, what, describe(on), describe(off),
            median(on) / median(off));
      }
    }
  }

  private static List<String> runChild(String[] args, String mode) throws Exception {
    String java = ProcessHandle.current().info().command().orElse("java");
    List<String> command = new ArrayList<>(List.of(java, "-Djava.awt.headless=true",
        "-Ddusk.library=" + System.getProperty("dusk.library"),
        "-Ddusk.egl.library=" + System.getProperty("dusk.egl.library"),
        "-cp", System.getProperty("java.class.path"), JniHostTest.class.getName(), "bench_" + mode, args[1], args[2]));
    Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
    List<String> results = new ArrayList<>();
    List<String> all = new ArrayList<>();
    try (BufferedReader in = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
      for (String line; (line = in.readLine()) != null;) {
        all.add(line);
        if (line.startsWith(RESULT)) results.add(line);
      }
    }
    Natives.check(p.waitFor() == 0, "a bench run (" + mode + ") failed:\n" + String.join("\n", all));
    return results;
  }

  private static double median(List<Double> values) {
    List<Double> sorted = new ArrayList<>(values);
    Collections.sort(sorted);
    int n = sorted.size();
    return n % 2 == 1 ? sorted.get(n / 2) : (sorted.get(n / 2 - 1) + sorted.get(n / 2)) / 2;
  }

  private static String describe(List<Double> values) {
    return String.format("%.2f ms (%.2f-%.2f)", median(values), Collections.min(values), Collections.max(values));
  }
}
