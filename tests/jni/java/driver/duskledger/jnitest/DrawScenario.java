package duskledger.jnitest;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;

/**
 * The library draws: with a real GL context (EGL on Mesa's llvmpipe) the main menu after 1 s
 * must look as the desktop game draws the same frame (its --screenshot of the same replay),
 * and after the context is lost and nativeInit called again, the next frame must match the
 * desktop's next frame. Images are decoded on the library's worker thread, so each picture is
 * taken once the worker has finished, as the desktop takes its screenshots; and a screen that
 * opens while the worker is held must open all the same, its images still waiting, and show
 * whole once they arrive, across a lost context and an activity made again on a new render
 * thread.
 */
final class DrawScenario {
  // llvmpipe draws both, but through different GL stacks (SDL's and ours); edges of rotated
  // sprites may round differently.
  private static final int CHANNEL_TOLERANCE = 8;
  private static final double MAX_OFF_FRACTION = 0.002;
  private static final String PLAY_TAP = "tap 580 310";
  private static final String FIRST_SCREEN_NODE = "case1_button";

  private final Natives app;
  private int framesToOpen;

  DrawScenario(Natives app) {
    this.app = app;
  }

  void run(Path dataDir, String assetsDir, Path desktopGame) throws Throwable {
    BufferedImage at60 = desktopScreenshot(desktopGame, assetsDir, "frames 60");
    BufferedImage at61 = desktopScreenshot(desktopGame, assetsDir, "frames 61");
    JniHostTest.onThread(JniHostTest.RENDER_THREAD, () -> firstActivity(dataDir, assetsDir, at60, at61));
    BufferedImage opened =
        desktopScreenshot(desktopGame, assetsDir, "frames 61\n" + PLAY_TAP + "\nframes " + (framesToOpen + 1));
    JniHostTest.onThread("GLThread 13", () -> secondActivity(dataDir, opened));
  }

  private void firstActivity(Path dataDir, String assetsDir, BufferedImage at60, BufferedImage at61)
      throws Exception {
    String failure = EglSurface.create(Natives.WIDTH, Natives.HEIGHT);
    Natives.check(failure == null, "no GL context: " + failure);
    app.useInjectedClock();
    app.call("nativeSetDataDir", dataDir.resolve("jni").toString());
    app.call("nativeSetAssetsDir", assetsDir);
    app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
    // nativeInit built the main menu and drew nothing: had it decoded the images itself, none
    // would be left for a frame to upload.
    Natives.check(app.decodingCount() > 0, "nativeInit decoded the main menu's images on the GL thread");
    app.frames(59);
    app.finishDecoding();
    Natives.check(app.decodingCount() == 0, "images still waiting after finishing the decoding");
    app.frames(1);
    compare(at60, "the main menu after 60 frames");

    // The context dies in the background; GLSurfaceView makes a new one and the host calls
    // nativeInit again. The first frame after it takes one nominal 1/60 s step, and shows the
    // screen whole without waiting for the worker: what a screen shows is restored at once.
    app.call("nativeOnPause");
    EglSurface.destroy();
    failure = EglSurface.create(Natives.WIDTH, Natives.HEIGHT);
    Natives.check(failure == null, "no second GL context: " + failure);
    app.call("nativeOnResume");
    app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
    app.frames(1);
    compare(at61, "the main menu after the context was lost");

    // The case selection opens from a timer, inside a frame, a second after the tap. With the
    // worker held, every one of its images is still waiting when that frame returns: the frame
    // neither decoded them nor waited for them.
    app.holdDecoding(true);
    app.tap(580, 310);
    while (app.describe(FIRST_SCREEN_NODE) == null) {
      Natives.check(++framesToOpen <= 120, "the case selection did not open");
      app.frames(1);
    }
    Natives.check(app.decodingCount() > 0, "the frame that opened the case selection decoded its images itself");

    // The activity goes away with the images still on the worker; its context dies with it.
    app.call("nativeOnPause");
    EglSurface.destroy();
    app.call("nativeRender");  // nothing runs in the background, and there is no context
    checkLog();
  }

  // A new activity in the same process: a new render thread, a new context, the library and
  // its worker as they were.
  private void secondActivity(Path dataDir, BufferedImage opened) throws Exception {
    String failure = EglSurface.create(Natives.WIDTH, Natives.HEIGHT);
    Natives.check(failure == null, "no GL context for the new activity: " + failure);
    app.call("nativeSetDataDir", dataDir.resolve("elsewhere").toString());
    app.call("nativeOnResume");
    Natives.check(app.decodingCount() > 0, "the held images were uploaded while there was no context");
    app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
    // What the worker made goes into the new context, and the screen shows whole.
    app.holdDecoding(false);
    app.finishDecoding();
    Natives.check(app.decodingCount() == 0, "images still waiting after finishing the decoding");
    app.frames(1);
    compare(opened, "the case selection on the new activity's context");
    checkLog();
    EglSurface.destroy();
  }

  private void checkLog() throws Exception {
    for (String line : app.takeLog()) {
      Natives.check(!line.contains("GL error") && !line.contains("cannot load"), "log: " + line);
    }
  }

  private void compare(BufferedImage want, String what) {
    byte[] got = EglSurface.readPixels(Natives.WIDTH, Natives.HEIGHT);
    Natives.check(want.getWidth() == Natives.WIDTH && want.getHeight() == Natives.HEIGHT, "reference size");
    int off = 0;
    int worst = 0;
    for (int y = 0; y < Natives.HEIGHT; y++) {
      for (int x = 0; x < Natives.WIDTH; x++) {
        int rgb = want.getRGB(x, y);
        int i = (y * Natives.WIDTH + x) * 4;
        int d = Math.max(Math.abs((got[i] & 0xff) - ((rgb >> 16) & 0xff)),
            Math.max(Math.abs((got[i + 1] & 0xff) - ((rgb >> 8) & 0xff)), Math.abs((got[i + 2] & 0xff) - (rgb & 0xff))));
        worst = Math.max(worst, d);
        if (d > CHANNEL_TOLERANCE) off++;
      }
    }
    double fraction = off / (double) (Natives.WIDTH * Natives.HEIGHT);
    System.out.printf("%s: %d pixels off by more than %d (%.4f%%), worst channel difference %d%n", what, off,
        CHANNEL_TOLERANCE, fraction * 100, worst);
    Natives.check(fraction <= MAX_OFF_FRACTION, what + ": " + off + " pixels differ from the desktop's picture");
  }

  // The desktop game plays the same replay in its window (SDL's offscreen driver) and saves the
  // last frame, once its own worker has finished.
  private static BufferedImage desktopScreenshot(Path game, String assetsDir, String replay) throws Exception {
    Path dir = Files.createTempDirectory("dusk-jni-shot-");
    try {
      Path script = dir.resolve("script.txt");
      Files.writeString(script, replay + "\n");
      Path shot = dir.resolve("shot.png");
      ProcessBuilder pb = new ProcessBuilder(game.toString(), "--assets", assetsDir, "--data-dir",
          dir.resolve("data").toString(), "--replay", script.toString(), "--screenshot", shot.toString());
      pb.environment().put("SDL_VIDEODRIVER", "offscreen");
      pb.environment().put("SDL_AUDIODRIVER", "dummy");
      pb.redirectErrorStream(true).redirectOutput(dir.resolve("out.txt").toFile());
      Process p = pb.start();
      Natives.check(p.waitFor(120, TimeUnit.SECONDS), "the desktop game did not finish");
      Natives.check(p.exitValue() == 0, "the desktop game failed: " + Files.readString(dir.resolve("out.txt")));
      BufferedImage image = ImageIO.read(new File(shot.toString()));
      Natives.check(image != null, "no screenshot from the desktop game");
      return image;
    } finally {
      JniHostTest.deleteTree(dir);
    }
  }
}
