#pragma once

// The one place the two GLSL dialects differ for our shaders: the version
// line, and the default precision ES wants in fragment shaders (highp
// everywhere, so both builds compute the same colours and fog).
#ifdef __EMSCRIPTEN__
#define VELMORA_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;"
#else
#define VELMORA_GLSL_VERSION "#version 330 core"
#endif
