#pragma once
// Small OpenGL helpers shared by the scene and interface renderers. Callers
// include the GL header themselves; these take and return plain integers.

#include <cstddef>

namespace Nuvra::Platform::Desktop {

/// Compiles and links a program from version-less bodies; 0 (logged) when either fails.
unsigned LinkProgram(const char* vertex, const char* fragment, const char* name);

/// For programs linked with their first use: links into `program` unless it holds one already or
/// `failed` says a link was tried and failed, so a broken program is tried (and logged) once.
/// Whether `program` holds a linked program.
bool LinkOnce(unsigned& program, bool& failed, const char* vertex, const char* fragment, const char* name);

/// Grows the array buffer `buffer` geometrically, then replaces its contents with `bytes` from `data`.
void UploadStream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes);

/// A byte offset in the form vertex attribute pointers take.
inline const void* BufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace Nuvra::Platform::Desktop
