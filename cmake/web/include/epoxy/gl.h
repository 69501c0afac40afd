#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose
// entry points emscripten links directly, so there is nothing to load.
#include <GLES3/gl3.h>

#include <cstdio>

// ES names the double-precision depth clear with an "f".
inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }

// "OpenGL ES 3.0 (WebGL 2.0 ...)" -> 30, as libepoxy numbers versions.
inline int epoxy_gl_version() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
inline bool epoxy_is_desktop_gl() { return false; }
