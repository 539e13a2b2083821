package com.quillnestgames.duskledger;

/**
 * The natives of libduskledger.so as an app's GL renderer declares them. The library is loaded
 * from here, so it belongs to the app's class loader the way System.loadLibrary in an activity
 * makes it; JNI_OnLoad then finds the host class through that loader.
 */
public final class DuskRenderer {
  static {
    System.load(System.getProperty("dusk.library"));
  }

  private DuskRenderer() {}

  public static native void nativeSetDataDir(String dir);
  public static native void nativeSetAssetsDir(String dir);
  public static native void nativeInit(int width, int height);
  public static native void nativeRender();
  public static native void nativeTouchesBegin(int id, float x, float y);
  public static native void nativeTouchesMove(int id, float x, float y);
  public static native void nativeTouchesEnd(int id, float x, float y);
  public static native void nativeTouchesCancel(int id, float x, float y);
  public static native void nativeOnBackPressed();
  public static native void nativeOnPause();
  public static native void nativeOnResume();

  // Present only in libraries built with DUSK_JNI_TEST_ENTRIES.
  public static native void nativeDebugSubmitScore(long score);
  public static native void nativeDebugSubmitScoreOnNativeThread(long score);
  public static native void nativeDebugSetClock(long nanos);
  public static native String nativeDebugDescribe(String nodeName);
  public static native String nativeDebugTakeLog();
  public static native int nativeDebugDecodingCount();
  public static native void nativeDebugHoldDecoding(boolean held);
  public static native void nativeDebugFinishDecoding();
  public static native void nativeDebugSetDecodingThread(boolean on);
}
