package com.quillnestgames.duskledger;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL side of the app: loads libduskledger.so and drives it from GLSurfaceView's GL thread.
 * Every other entry (touches, Back, pause, resume) must reach the library on that thread too:
 * send them with glSurfaceView.queueEvent(...).
 *
 * <p>The library is loaded from this class, so JNI_OnLoad runs with the app's class loader and
 * finds duskledgerhidden and DuskAudio; keep all three in the package com.quillnestgames.duskledger.
 */
public final class DuskRenderer implements GLSurfaceView.Renderer {
  static {
    System.loadLibrary("duskledger");
  }

  // onSurfaceChanged follows every onSurfaceCreated, and also comes alone on a resize; only a
  // new surface (a new EGL context) needs nativeInit.
  private boolean surfaceIsNew;

  @Override
  public void onSurfaceCreated(GL10 unused, EGLConfig config) {
    surfaceIsNew = true;
  }

  @Override
  public void onSurfaceChanged(GL10 unused, int width, int height) {
    if (!surfaceIsNew) return;
    surfaceIsNew = false;
    nativeInit(width, height);
  }

  @Override
  public void onDrawFrame(GL10 unused) {
    nativeRender();
  }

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
}
