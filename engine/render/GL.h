#pragma once
// The OpenGL entry points the renderer uses. Desktop: OpenGL 3.3 core through the system
// library (glvnd dispatches to whichever context SDL made current, GLX or EGL). Phones:
// build with SB_GLES defined for OpenGL ES 3.0; the shaders take their version line from
// kGlslVersion so both compile from one source. Included only by renderer sources.
#ifdef SB_GLES
#include <GLES3/gl3.h>
inline constexpr const char* kGlslVersion = "#version 300 es\nprecision highp float;\n";
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif
