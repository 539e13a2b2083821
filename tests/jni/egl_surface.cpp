// Test-only: the natives of duskledger.jnitest.EglSurface. An OpenGL ES 2.0 context on an EGL
// pbuffer of Mesa's surfaceless platform (llvmpipe, no display, no window system), current on
// the calling thread as GLSurfaceView's is on its GL thread.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gles2/gl.h"

namespace {

// One display, surface and context for the whole process, shared by the natives below. There is no
// lock. The context is current only on the thread that called create, so the GL calls belong on
// that thread.
EGLDisplay display = EGL_NO_DISPLAY;
EGLSurface surface = EGL_NO_SURFACE;
EGLContext context = EGL_NO_CONTEXT;

EGLDisplay open_display() {
  // Asking without a display returns the client extensions, or null where EGL does not support
  // that query, hence the null test before the search.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && get_platform_display)
    return get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Returns an empty string on success and otherwise the name of the step that failed. The display
// is opened once and reused by later calls, while the surface and context are made anew each time.
std::string make(int width, int height) {
  if (display == EGL_NO_DISPLAY) {
    display = open_display();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return "eglInitialize failed";
  }
  // The pbuffer bit has to be asked for because EGL looks for window configs by default. Eight
  // bits per channel match the RGBA bytes that readPixels returns.
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES2_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_ALPHA_SIZE,
                                   8,
                                   EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1) return "no RGBA8 pbuffer config";
  const EGLint surface_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface = eglCreatePbufferSurface(display, config, surface_attribs);
  if (surface == EGL_NO_SURFACE) return "eglCreatePbufferSurface failed";
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return "eglBindAPI failed";
  // Without this attribute EGL would create an OpenGL ES 1.x context.
  const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attribs);
  if (context == EGL_NO_CONTEXT) return "eglCreateContext failed";
  if (!eglMakeCurrent(display, surface, surface, context)) return "eglMakeCurrent failed";
  return {};
}

}  // namespace

extern "C" {

// Returns null on success and otherwise a message for the Java side with the EGL error code in
// hex.
JNIEXPORT jstring JNICALL Java_duskledger_jnitest_EglSurface_create(JNIEnv* env, jclass, jint width, jint height) {
  const std::string failure = make(width, height);
  if (failure.empty()) return nullptr;
  char code[32];
  // eglGetError reports on the latest EGL call of this thread, so no other EGL call may come
  // between the failure and this line. When no config matched, the code is 0x3000, which is
  // EGL_SUCCESS. The longest text takes 24 bytes with its terminator.
  std::snprintf(code, sizeof code, " (EGL error 0x%x)", static_cast<unsigned>(eglGetError()));
  return env->NewStringUTF((failure + code).c_str());
}

JNIEXPORT void JNICALL Java_duskledger_jnitest_EglSurface_destroy(JNIEnv*, jclass) {
  if (display == EGL_NO_DISPLAY) return;
  // Releases the context first, because EGL puts off destroying a context or surface that is still
  // current. The display stays initialised for the next create, and the handles are reset below so
  // that a second destroy has nothing left to free.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  context = EGL_NO_CONTEXT;
  surface = EGL_NO_SURFACE;
}

// What a display's swap does for a real GPU's queue: the frame so far is drawn before the next.
JNIEXPORT void JNICALL Java_duskledger_jnitest_EglSurface_finish(JNIEnv*, jclass) { glFinish(); }

JNIEXPORT jbyteArray JNICALL Java_duskledger_jnitest_EglSurface_readPixels(JNIEnv* env, jclass, jint width,
                                                                           jint height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> bottom_up(row * static_cast<std::size_t>(height));
  glFinish();
  // Packs rows with no padding, whatever alignment was set before. With an alignment of 8, a row
  // of 3 pixels would take 16 bytes instead of 12 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  jbyteArray out = env->NewByteArray(static_cast<jsize>(bottom_up.size()));
  // A null here comes with a pending OutOfMemoryError, which Java throws when the native returns.
  if (!out) return nullptr;
  // GL returns the bottom row first and the caller gets the top row first. With a height of 4,
  // output row 0 is copied from row 3.
  for (jint y = 0; y < height; ++y)
    env->SetByteArrayRegion(
        out, static_cast<jsize>(row * static_cast<std::size_t>(y)), static_cast<jsize>(row),
        reinterpret_cast<const jbyte*>(bottom_up.data() + row * static_cast<std::size_t>(height - 1 - y)));
  return out;
}

}  // extern "C"
