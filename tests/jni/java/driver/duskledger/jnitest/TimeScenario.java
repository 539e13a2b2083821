package duskledger.jnitest;

import java.nio.file.Path;
import java.util.Random;
import java.util.function.LongSupplier;

/**
 * Real time at any call rate: level 1 of case 1 is entered four times and played at 120, 60
 * and 30 Hz and at a jittery rate; each time the countdown must show 01:00 within one frame of
 * 60 s of clock time. Then a long background, a stall and a clock that steps back must not
 * move it by more than one second.
 */
final class TimeScenario {
  private final Natives app;

  TimeScenario(Natives app) {
    this.app = app;
  }

  void run(Path dataDir, String assetsDir) throws Exception {
    app.useInjectedClock();
    app.call("nativeSetDataDir", dataDir.toString());
    app.call("nativeSetAssetsDir", assetsDir);
    app.call("nativeInit", Natives.WIDTH, Natives.HEIGHT);
    app.waitSeconds(1);
    app.tap(580.9f, 310.07f);  // play
    app.waitSeconds(4.5);
    app.tap(176, 537);  // case 1
    app.waitSeconds(2.5);

    Random jitter = new Random(20261224L);
    record Rate(String name, LongSupplier period) {}
    Rate[] rates = {
      new Rate("120 Hz", () -> Natives.SECOND / 120),
      new Rate("60 Hz", () -> Natives.HZ_60),
      new Rate("30 Hz", () -> Natives.SECOND / 30),
      // 4 to 40 ms, with a dropped burst now and then.
      new Rate("jittery", () -> jitter.nextInt(50) == 0 ? 120_000_000L : 4_000_000L + jitter.nextInt(36_000_000)),
    };
    for (Rate rate : rates) {
      enterLevel1();
      long start = app.now();
      long period = 0;
      while (!"01:00".equals(countdown())) {
        Natives.check(app.now() - start < 70 * Natives.SECOND, rate.name() + ": no 01:00 after 70 s");
        period = rate.period().getAsLong();
        app.frame(period);
      }
      long late = app.now() - start - 60 * Natives.SECOND;
      Natives.check(Math.abs(late) <= period,
          rate.name() + ": 01:00 shown " + late / 1e6 + " ms after 60 s (a frame is " + period / 1e6 + " ms)");
      System.out.printf("%s: 01:00 shown %.3f ms after 60 s of clock time (frame %.3f ms)%n", rate.name(), late / 1e6,
          period / 1e6);
      app.call("nativeOnBackPressed");  // to the level selection
      app.waitSeconds(2.5);
    }

    enterLevel1();
    app.waitSeconds(10.5);
    checkCountdown("01:50", "after 10.5 s");
    app.call("nativeOnPause");
    app.moveClock(600 * Natives.SECOND);  // ten minutes in the background
    app.call("nativeOnResume");
    app.frame(Natives.HZ_60);
    checkCountdown("01:50", "the first frame after ten minutes in the background");
    app.moveClock(20 * Natives.SECOND);  // the host stalls for 20 s
    app.frame(Natives.HZ_60);
    checkCountdown("01:50", "the frame after a 20 s stall (cut to 0.25 s)");
    app.moveClock(-5 * Natives.SECOND);  // a clock that steps back
    app.frame(0);
    checkCountdown("01:50", "a clock that stepped back 5 s");
    app.waitSeconds(1);
    checkCountdown("01:49", "one second on");
  }

  private void enterLevel1() throws Exception {
    app.tap(300, 540);
    app.frame(Natives.HZ_60);  // the swap: the level's countdown counts from here
    checkCountdown("2:00", "a new level");
  }

  private String countdown() throws Exception {
    String text = app.describe("time_label");
    Natives.check(text != null, "the level shows no time_label");
    return text.replace("text=\"", "").replace("\"", "");
  }

  private void checkCountdown(String want, String when) throws Exception {
    String got = countdown();
    Natives.check(want.equals(got), when + ": countdown " + got + ", want " + want);
  }
}
