#pragma once

// The one include of the OpenGL ES 2.0 API for the renderer, the desktop window, the tests
// and the benchmarks. The NDK's sysroot, emscripten (which maps the calls onto WebGL 1) and
// Mesa's libGLESv2 on desktop Linux all keep it under GLES2/; a platform that keeps it
// elsewhere is added here rather than at each file that draws.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__linux__)
#include <GLES2/gl2.h>
#else
#error "engine/gles2/gl.h knows no OpenGL ES 2.0 header for this platform"
#endif
