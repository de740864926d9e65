#pragma once
// Small OpenGL helpers shared by the scene and interface renderers. Callers
// include the GL header themselves; these take and return plain integers.

#include <cstddef>

namespace Nuvra::Platform::Desktop {

/// Compiles and links a program from version-less bodies; 0 (logged) when either fails.
unsigned LinkProgram(const char* vertex, const char* fragment, const char* name);

/// Grows the array buffer `buffer` geometrically, then replaces its contents with `bytes` from `data`.
void UploadStream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes);

/// A byte offset in the form vertex attribute pointers take.
inline const void* BufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace Nuvra::Platform::Desktop
