package duskledger.jnitest;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Drives libduskledger.so the way the Android host does, from a render thread of its own,
 * and checks the host calls that come back into Java.
 *
 * <p>The app's classes (renderer, host class, call log) sit in their own folder and are loaded
 * through a separate URLClassLoader whose parent is the platform loader, so, as on a phone,
 * they are invisible to the system class loader: a FindClass outside JNI_OnLoad would fail.
 *
 * <p>Arguments: VARIANT CLASSES_DIR ASSETS_DIR, VARIANT being "full" (every host method),
 * "missing" (an older host lacking some) or "absent" (no host class at all). The library
 * path comes in the system property dusk.library. Exit status 0 on success.
 */
public final class JniHostTest {
  private static final String PACKAGE = "com.quillnestgames.duskledger.";
  private static final String RENDER_THREAD = "GLThread 12";
  private static final int WIDTH = 1024;
  private static final int HEIGHT = 768;

  private enum Variant { FULL, MISSING, ABSENT }

  private final Variant variant;
  private final Class<?> renderer;
  private final Method take;
  private final Path dataDir;
  private final String assetsDir;

  private JniHostTest(Variant variant, ClassLoader loader, Path dataDir, String assetsDir) throws Exception {
    this.variant = variant;
    this.renderer = Class.forName(PACKAGE + "DuskRenderer", true, loader);
    this.take = Class.forName(PACKAGE + "HostCallLog", true, loader).getMethod("take");
    this.dataDir = dataDir;
    this.assetsDir = assetsDir;
  }

  public static void main(String[] args) {
    int status = 1;
    Path dataDir = null;
    try {
      if (args.length != 3) throw new AssertionError("usage: JniHostTest full|missing|absent CLASSES_DIR ASSETS_DIR");
      Variant variant = Variant.valueOf(args[0].toUpperCase());
      try {
        Class.forName(PACKAGE + "DuskRenderer");
        throw new AssertionError("the app's classes must not be on the test's own class path");
      } catch (ClassNotFoundException expected) {
        // as on a phone: only the app's loader sees them
      }
      URL classes = Paths.get(args[1]).toUri().toURL();
      dataDir = Files.createTempDirectory("dusk-jni-");
      try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
        JniHostTest test = new JniHostTest(variant, loader, dataDir, args[2]);
        test.runOnRenderThread();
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

  private void runOnRenderThread() throws Throwable {
    Throwable[] failure = new Throwable[1];
    Thread thread = new Thread(() -> {
      try {
        scenario();
      } catch (Throwable t) {
        failure[0] = t;
      }
    }, RENDER_THREAD);
    thread.start();
    thread.join();
    if (failure[0] != null) throw failure[0];
  }

  // The calls each step should make arrive, for the full host and for the older one; a
  // host without the class receives nothing at all.
  private void step(String what, Action action, List<String> full, List<String> missing) throws Exception {
    action.run();
    List<String> expected = switch (variant) {
      case FULL -> full;
      case MISSING -> missing;
      case ABSENT -> List.of();
    };
    List<String> got = Arrays.asList((String[]) take.invoke(null));
    if (!got.equals(expected)) {
      throw new AssertionError(what + ": expected host calls " + expected + " but got " + got);
    }
  }

  private static List<String> onRender(String... calls) {
    List<String> out = new ArrayList<>();
    for (String c : calls) out.add(c + " on " + RENDER_THREAD);
    return out;
  }

  private void scenario() throws Exception {
    // Before the surface exists every entry is a harmless no-op.
    step("entries before nativeInit", () -> {
      call("nativeRender");
      touch("nativeTouchesBegin", 968, 540);
      touch("nativeTouchesEnd", 968, 540);
      call("nativeOnBackPressed");
      call("nativeOnPause");
      call("nativeOnResume");
      call("nativeDebugSubmitScore", 1L);
    }, List.of(), List.of());

    call("nativeSetDataDir", dataDir.toString());
    call("nativeSetAssetsDir", assetsDir);
    step("first nativeInit runs the main menu", () -> call("nativeInit", WIDTH, HEIGHT),
        onRender("showChartboost_FULLAD"), onRender("showChartboost_FULLAD"));
    // The side buttons drop in within 0.5 s.
    frames(60);

    step("rate button", () -> tap(968, 540), onRender("rateUs"), List.of());
    step("share button", () -> tap(969, 410), onRender("shareApp"), List.of());
    step("more button", () -> tap(966, 275), onRender("moreGames"), onRender("moreGames"));
    step("video button", () -> tap(966, 668), onRender("displayVideoAds"), List.of());
    step("Back key on the main menu", () -> call("nativeOnBackPressed"), onRender("extiDialog"),
        onRender("extiDialog"));
    step("score with a 64-bit value", () -> call("nativeDebugSubmitScore", 9876543210123L),
        onRender("Submit_Score(9876543210123)"), List.of());
    step("score from a thread the JVM has not seen",
        () -> call("nativeDebugSubmitScoreOnNativeThread", -42L),
        List.of("Submit_Score(-42) on duskledger native"), List.of());

    // Background twice, back, and the surface re-created: the menu stays and still answers.
    step("pause twice, resume, surface re-created", () -> {
      call("nativeOnPause");
      call("nativeOnPause");
      frames(5);
      call("nativeOnResume");
      call("nativeInit", WIDTH, HEIGHT);
      call("nativeSetDataDir", "/ignored/after/start");
      frames(60);
    }, List.of(), List.of());
    step("rate button after the restore", () -> tap(968, 540), onRender("rateUs"), List.of());
    step("a cancelled touch and a drag call nothing", () -> {
      touch("nativeTouchesBegin", 500, 700);
      touch("nativeTouchesMove", 520, 690);
      touch("nativeTouchesCancel", 520, 690);
      frames(2);
    }, List.of(), List.of());

    // The play button's 1.0 s timer must not run while the game is in the background.
    step("play tapped, then paused twice", () -> {
      tap(580, 310);
      call("nativeOnPause");
      call("nativeOnPause");
      frames(120);
    }, List.of(), List.of());
    step("resumed: the case selection opens a second later", () -> {
      call("nativeOnResume");
      call("nativeOnResume");
      frames(65);
    }, onRender("showChartboost_FULLAD"), onRender("showChartboost_FULLAD"));
  }

  private interface Action {
    void run() throws Exception;
  }

  private void frames(int n) throws Exception {
    for (int i = 0; i < n; i++) call("nativeRender");
  }

  // A tap at a design point, delivered as view pixels (origin top left) of the surface.
  private void tap(float x, float y) throws Exception {
    touch("nativeTouchesBegin", x, y);
    touch("nativeTouchesEnd", x, y);
  }

  private void touch(String entry, float designX, float designY) throws Exception {
    float viewX = designX * WIDTH / 1024f;
    float viewY = HEIGHT - designY * HEIGHT / 768f;
    call(entry, 0, viewX, viewY);
  }

  private void call(String name, Object... args) throws Exception {
    Class<?>[] types = new Class<?>[args.length];
    for (int i = 0; i < args.length; i++) {
      Object a = args[i];
      types[i] = a instanceof Integer ? int.class
          : a instanceof Float ? float.class
          : a instanceof Long ? long.class
          : a.getClass();
    }
    try {
      renderer.getMethod(name, types).invoke(null, args);
    } catch (InvocationTargetException e) {
      throw new AssertionError(name + " threw into Java", e.getCause());
    }
  }

  private static void deleteTree(Path dir) {
    if (dir == null) return;
    try (Stream<Path> paths = Files.walk(dir)) {
      paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
    } catch (IOException e) {
      System.out.println("could not remove " + dir + ": " + e);
    }
  }
}
