package com.quillnestgames.duskledger;

/**
 * A host whose services call straight back into the library, as a careless activity might:
 * the full advert runs a frame and a pause and resume; rateUs runs a frame, taps the share
 * button and presses Back. Every method records its call first; the others only record.
 */
public final class duskledgerhidden extends CompleteHost {
  private duskledgerhidden() {}

  public static void rateUs() {
    HostCallLog.record("rateUs");
    DuskRenderer.nativeRender();
    // The share button's design point (969, 410) as view pixels of the 1024 x 768 surface.
    DuskRenderer.nativeTouchesBegin(0, 969f, 768f - 410f);
    DuskRenderer.nativeTouchesEnd(0, 969f, 768f - 410f);
    DuskRenderer.nativeOnBackPressed();
  }

  public static void showChartboost_FULLAD() {
    HostCallLog.record("showChartboost_FULLAD");
    DuskRenderer.nativeRender();
    DuskRenderer.nativeOnPause();
    DuskRenderer.nativeOnResume();
  }
}
