package duskledger.jnitest;

import java.io.IOException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Drives libduskledger.so the way the Android host does, from a render thread of its own,
 * and checks the host and audio calls that come back into Java.
 *
 * <p>The app's classes (renderer, host class, call log) sit in their own folder and are loaded
 * through a separate URLClassLoader whose parent is the platform loader, so, as on a phone,
 * they are invisible to the system class loader: a FindClass outside JNI_OnLoad would fail.
 *
 * <p>Arguments: VARIANT CLASSES_DIR ASSETS_DIR [DESKTOP_GAME | RUNS], VARIANT being "full" (every
 * host and audio method), "missing" (an older host and audio class lacking some, some throwing),
 * "absent" (neither class), "reentrant" (host methods that call straight back into the
 * library), "time" (the countdown at several call rates), "draw" (a real GL context; the
 * desktop game draws the reference picture) or "bench" (screens opened cold, timed in RUNS
 * fresh JVMs per decoding mode; see OpenScreenBench). The library path comes in the system
 * property dusk.library. Exit status 0 on success.
 */
public final class JniHostTest {
  static final String RENDER_THREAD = "GLThread 12";

  private enum Variant { FULL, MISSING, ABSENT, REENTRANT, TIME, DRAW, BENCH, BENCH_ON, BENCH_OFF }

  private final Variant variant;
  private final Natives app;
  private final Path dataDir;
  private final String assetsDir;

  private JniHostTest(Variant variant, Natives app, Path dataDir, String assetsDir) {
    this.variant = variant;
    this.app = app;
    this.dataDir = dataDir;
    this.assetsDir = assetsDir;
  }

  public static void main(String[] args) {
    int status = 1;
    Path dataDir = null;
    try {
      if (args.length < 3) throw new AssertionError("usage: JniHostTest VARIANT CLASSES_DIR ASSETS_DIR [DESKTOP_GAME]");
      Variant variant = Variant.valueOf(args[0].toUpperCase());
      try {
        Class.forName(Natives.PACKAGE + "DuskRenderer");
        throw new AssertionError("the app's classes must not be on the test's own class path");
      } catch (ClassNotFoundException expected) {
        // as on a phone: only the app's loader sees them
      }
      URL classes = Paths.get(args[1]).toUri().toURL();
      dataDir = Files.createTempDirectory("dusk-jni-");
      final Path data = dataDir;
      try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
        Natives app = new Natives(loader);
        if (variant == Variant.BENCH) {
          OpenScreenBench.run(args, args.length > 3 ? Integer.parseInt(args[3]) : 5);
        } else if (variant == Variant.DRAW) {
          // Two activities, one render thread each, one after the other.
          new DrawScenario(app).run(data, args[2], Paths.get(args[3]));
        } else {
          onRenderThread(() -> {
            switch (variant) {
              case TIME -> new TimeScenario(app).run(data, args[2]);
              case REENTRANT -> new JniHostTest(variant, app, data, args[2]).reentrantScenario();
              case BENCH_ON, BENCH_OFF -> OpenScreenBench.child(app, data, args[2], variant == Variant.BENCH_ON);
              default -> new JniHostTest(variant, app, data, args[2]).scenario();
            }
          });
        }
      }
      System.out.println("PASS jni " + args[0]);
      status = 0;
    } catch (Throwable t) {
      System.out.println("FAIL jni: " + t);
      t.printStackTrace(System.out);
    } finally {
      deleteTree(dataDir);
    }
    System.out.flush();
    System.exit(status);
  }

  interface Action {
    void run() throws Exception;
  }

  private static void onRenderThread(Action body) throws Throwable {
    onThread(RENDER_THREAD, body);
  }

  /** Runs `body` on a new thread named `name` and waits for it to end. */
  static void onThread(String name, Action body) throws Throwable {
    Throwable[] failure = new Throwable[1];
    Thread thread = new Thread(() -> {
      try {
        body.run();
      } catch (Throwable t) {
        failure[0] = t;
      }
    }, name);
    thread.start();
    thread.join();
    if (failure[0] != null) throw failure[0];
  }

  private List<String> pick(List<String> full, List<String> missing) {
    return switch (variant) {
      case FULL, REENTRANT -> full;
      case MISSING -> missing;
      default -> List.of();
    };
  }

  // The calls each step should make arrive, for the full host and for the older one; a
  // host without the class receives nothing at all.
  private void step(String what, Action action, List<String> full, List<String> missing) throws Exception {
    step(what, action, full, missing, List.of(), List.of());
  }

  private void step(String what, Action action, List<String> full, List<String> missing, List<String> audioFull,
      List<String> audioMissing) throws Exception {
    action.run();
    List<String> got = app.take("HostCallLog");
    if (!got.equals(pick(full, missing))) {
      throw new AssertionError(what + ": expected host calls " + pick(full, missing) + " but got " + got);
    }
    List<String> sounds = app.take("DuskAudio");
    if (!sounds.equals(pick(audioFull, audioMissing))) {
      throw new AssertionError(what + ": expected audio calls " + pick(audioFull, audioMissing) + " but got " + sounds);
    }
  }

  static List<String> onRender(String... calls) {
    List<String> out = new ArrayList<>();
    for (String c : calls) out.add(c + " on " + RENDER_THREAD);
    return out;
  }

  private String asset(String name) {
    return assetsDir + "/" + name;
  }

  private List<String> effect(String name) {
    return List.of("playEffect(" + asset(name) + ")");
  }

  private void start() throws Exception {
    app.useInjectedClock();
    app.call("nativeSetDataDir", dataDir.toString());
    app.call("nativeSetAssetsDir", assetsDir);
  }

  private void scenario() throws Exception {
    // Before the surface exists every entry is a harmless no-op.
    step("entries before nativeInit", () -> {
      app.call("nativeRender");
      app.tap(968, 540);
      app.call("nativeOnBackPressed");
      app.call("nativeOnPause");
      app.call("nativeOnResume");
      app.call("nativeDebugSubmitScore", 1L);
    }, List.of(), List.of());

    start();
    // The music starts looping at launch; the main menu sets both volumes from the sound flag.
    step("first nativeInit runs the main menu", () -> app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT),
        onRender("showChartboost_FULLAD"), onRender("showChartboost_FULLAD"),
        List.of("playMusic(" + asset("duskledgermain.mp3") + ",true)", "setMusicVolume(0.5)", "setMusicVolume(1.0)",
            "setEffectsVolume(1.0)"),
        List.of("setMusicVolume(0.5)", "setMusicVolume(1.0)"));
    List<String> log = app.takeLog();
    switch (variant) {
      case MISSING -> {
        Natives.expectContains(log, "audio: playMusic (Ljava/lang/String;Z)V missing", "older audio class");
        Natives.expectContains(log, "audio: setEffectsVolume (F)V missing", "older audio class");
      }
      case ABSENT -> Natives.expectContains(log, "DuskAudio not found; the game is silent", "no audio class");
      default -> Natives.check(log.stream().noneMatch(l -> l.contains("audio:")), "full audio class: " + log);
    }
    // The side buttons drop in within 0.5 s.
    app.frames(60);

    List<String> tapSound = effect("buttontap.mp3");
    step("rate button", () -> app.tap(968, 540), onRender("rateUs"), List.of(), tapSound, tapSound);
    if (variant == Variant.MISSING) {
      Natives.expectContains(app.takeLog(), "audio: playEffect threw java.lang.IllegalStateException: no sound pool; cleared",
          "a throwing playEffect");
    }
    step("share button", () -> app.tap(969, 410), onRender("shareApp"), List.of(), tapSound, tapSound);
    step("more button", () -> app.tap(966, 275), onRender("moreGames"), onRender("moreGames"), tapSound, tapSound);
    step("video button", () -> app.tap(966, 668), onRender("displayVideoAds"), List.of(), tapSound, tapSound);
    step("Back key on the main menu", () -> app.call("nativeOnBackPressed"), onRender("extiDialog"),
        onRender("extiDialog"));
    step("score with a 64-bit value", () -> app.call("nativeDebugSubmitScore", 9876543210123L),
        onRender("Submit_Score(9876543210123)"), List.of());
    step("score from a thread the JVM has not seen",
        () -> app.call("nativeDebugSubmitScoreOnNativeThread", -42L),
        List.of("Submit_Score(-42) on duskledger native"), List.of());

    // The sound toggle: both volumes to 0, effects still started (unheard), then back to 1.
    step("sound off", () -> app.tap(63, 705), List.of(), List.of(),
        List.of("setMusicVolume(0.0)", "setEffectsVolume(0.0)"), List.of("setMusicVolume(0.0)"));
    step("rate button with sound off", () -> app.tap(968, 540), onRender("rateUs"), List.of(), tapSound, tapSound);
    step("sound on", () -> app.tap(63, 705), List.of(), List.of(),
        List.of("setMusicVolume(1.0)", "setEffectsVolume(1.0)"), List.of("setMusicVolume(1.0)"));

    // Background twice, back, and the surface re-created: the menu stays and still answers;
    // the music is paused once and resumed, never started again.
    List<String> pauseResume = List.of("pauseMusic()", "resumeMusic()");
    step("pause twice, resume, surface re-created", () -> {
      app.call("nativeOnPause");
      app.call("nativeOnPause");
      app.frames(5);
      app.call("nativeOnResume");
      app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
      app.call("nativeSetDataDir", "/ignored/after/start");
      app.frames(60);
    }, List.of(), List.of(), pauseResume, pauseResume);
    step("rate button after the restore", () -> app.tap(968, 540), onRender("rateUs"), List.of(), tapSound, tapSound);
    step("a cancelled touch and a drag call nothing", () -> {
      app.touch("nativeTouchesBegin", 500, 700);
      app.touch("nativeTouchesMove", 520, 690);
      app.touch("nativeTouchesCancel", 520, 690);
      app.frames(2);
    }, List.of(), List.of());

    // The play button's 1.0 s timer must not run while the game is in the background.
    List<String> siren = new ArrayList<>(effect("polic witsal.mp3"));
    siren.add("pauseMusic()");
    step("play tapped, then paused twice", () -> {
      app.tap(580, 310);
      app.call("nativeOnPause");
      app.call("nativeOnPause");
      app.frames(120);
    }, List.of(), List.of(), siren, siren);
    step("resumed: the case selection opens a second later", () -> {
      app.call("nativeOnResume");
      app.call("nativeOnResume");
      app.frames(65);
    }, onRender("showChartboost_FULLAD"), onRender("showChartboost_FULLAD"), List.of("resumeMusic()"),
        List.of("resumeMusic()"));
  }

  // The host of tests/jni/java/host-reentrant calls back into the library from its methods:
  // nativeRender inside a frame is skipped, the other entries run after the one they came from.
  private void reentrantScenario() throws Exception {
    start();
    step("nativeInit: the advert calls back with a frame, pause and resume", () ->
        app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT), onRender("showChartboost_FULLAD"), List.of(),
        List.of("playMusic(" + asset("duskledgermain.mp3") + ",true)", "setMusicVolume(0.5)", "setMusicVolume(1.0)",
            "setEffectsVolume(1.0)", "pauseMusic()", "resumeMusic()"), List.of());
    List<String> log = app.takeLog();
    Natives.expectContains(log, "nativeRender called from inside nativeInit; skipped", "nested frame");
    Natives.expectContains(log, "nativeOnPause called from inside nativeInit; run after it", "nested pause");
    app.frames(60);
    // rateUs taps the share button and presses Back: both reach the menu after the rate tap.
    step("rate button: its host method taps share and presses Back", () -> app.tap(968, 540),
        onRender("rateUs", "shareApp", "extiDialog"), List.of(),
        List.of("playEffect(" + asset("buttontap.mp3") + ")", "playEffect(" + asset("buttontap.mp3") + ")"), List.of());
    Natives.expectContains(app.takeLog(), "nativeTouchesBegin called from inside nativeTouchesBegin; run after it",
        "nested touch");
    // The case selection's advert is shown from inside the play button's timer, mid-frame.
    step("play: the case selection's advert calls back from inside the timer pass", () -> {
      app.tap(580, 310);
      app.frames(65);
    }, onRender("showChartboost_FULLAD"), List.of(),
        List.of("playEffect(" + asset("polic witsal.mp3") + ")", "pauseMusic()", "resumeMusic()"), List.of());
    step("Back from the case selection: the main menu again", () -> {
      app.call("nativeOnBackPressed");
      app.frames(2);
    }, onRender("showChartboost_FULLAD"), List.of(), List.of("setMusicVolume(1.0)", "setEffectsVolume(1.0)",
        "pauseMusic()", "resumeMusic()"), List.of());
  }

  static void deleteTree(Path dir) {
    if (dir == null) return;
    try (Stream<Path> paths = Files.walk(dir)) {
      paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
    } catch (IOException e) {
      System.out.println("could not remove " + dir + ": " + e);
    }
  }
}
