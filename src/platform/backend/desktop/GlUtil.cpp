/*
 * Turns shader bodies into linked GL programs and refills vertex buffers that change from frame to
 * frame. A body is compiled behind the version line that suits the running GL, and a failed
 * compile or link is logged and comes back as 0, which LinkOnce remembers as a failure. Program
 * ids, failure flags and buffer capacities belong to the caller, and a GL context must be current.
 */
#include "platform/backend/desktop/GlUtil.h"

#include "platform/backend/desktop/GlApi.h"

#include <algorithm>
#include <string>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {

bool IsDesktopGl() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

namespace {

// The bodies are version-neutral; only this line differs between desktop GL and GL ES.
const char* VersionLine() { return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\n"; }

unsigned Compile(GLenum stage, const char* body, const char* name) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {VersionLine(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gives one NUL byte to point at; c_str() below then ends the
    // message at the first NUL.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error(std::string("shader ") + name + " does not compile: " + log.c_str());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, const char* name) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, name);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    // Both stages are compiled before this test, so one run logs the errors of both. Deleting
    // shader 0 is silently ignored by GL.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error(std::string("shader ") + name + " does not link: " + log.c_str());
    glDeleteProgram(program);
    return 0;
}

bool LinkOnce(unsigned& program, bool& failed, const char* vertex, const char* fragment, const char* name) {
    if (program != 0) return true;
    if (failed) return false;
    program = LinkProgram(vertex, fragment, name);
    failed = program == 0;
    return !failed;
}

void UploadStream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // With a capacity of 1000, 1200 bytes grow it to 2000 and 5000 bytes to 5000; it never
    // shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Orphaning first lets the driver hand out fresh storage instead of waiting on the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Nuvra::Platform::Desktop
