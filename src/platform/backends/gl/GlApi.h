#pragma once
// The GL entry points of the backend: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser, where Emscripten binds the
// calls itself. Only the GL backend's sources include it.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The extensions' header needs the core types declared first.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace ww::gl {

// What every shader starts with: the GLSL version, and in GLSL ES the
// precision a fragment shader has no default for. WebGL has no border colour
// for textures, so its shaders are told to treat the shadow map's outside
// themselves (NO_TEXTURE_BORDER).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n"
    "#define NO_TEXTURE_BORDER\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

// Whether the driver offers the named extension.
bool hasExtension(const char* name);

}  // namespace ww::gl
