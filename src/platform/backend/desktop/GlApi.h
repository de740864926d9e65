#pragma once
// The GL the renderer is written against: desktop GL 3.3 core through libepoxy,
// or OpenGL ES 3.0 (WebGL2) in the browser. Every call the renderer makes is in
// both; only this header and the shaders' version line tell them apart.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Nuvra::Platform::Desktop {

/// True on a desktop GL context, false on GL ES (the browser).
bool IsDesktopGl();

}  // namespace Nuvra::Platform::Desktop
