// The GL stack (Mesa, LLVM, X11, SDL) keeps driver-lifetime allocations that
// it never frees; the sanitizer build's leak check is about our code, so
// those libraries are left out of it in this suite (the desktop tests open real windows).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libepoxy\n"
           "leak:libglapi\n";
}

