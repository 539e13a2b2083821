package duskledger.jnitest;

/**
 * A GL context for the library, as GLSurfaceView gives one on a phone: an EGL pbuffer made
 * current on the calling thread by a test-only helper library (system property dusk.egl.library).
 */
final class EglSurface {
  static {
    System.load(System.getProperty("dusk.egl.library"));
  }

  private EglSurface() {}

  /** Makes an OpenGL ES 2.0 context with a width x height pbuffer and makes it current; null or a reason. */
  static native String create(int width, int height);

  /** Releases and destroys the context and its surface: every GL object in it dies. */
  static native void destroy();

  /** Waits until the GL work so far is done (glFinish). */
  static native void finish();

  /** The colour buffer as RGBA rows, top row first. */
  static native byte[] readPixels(int width, int height);
}
