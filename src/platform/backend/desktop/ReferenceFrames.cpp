/*
 * Clears the window to black and, unless only the clear is wanted, covers it with one colour. The
 * program and vertex array are made together on the first flat draw, so program_ being nonzero
 * vouches for both in Draw and Shutdown.
 */
#include "platform/backend/desktop/ReferenceFrames.h"

#include "platform/backend/desktop/GlApi.h"

#include "platform/backend/desktop/GlUtil.h"

namespace Nuvra::Platform::Desktop {
namespace {

// Two triangles over the whole view, from the vertex index alone: no buffer to read.
constexpr const char* FlatVertex = R"(
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* FlatFragment = R"(
precision mediump float;
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = uColor; }
)";

}  // namespace

bool ReferenceFrames::Draw(ReferenceFrame kind, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (kind == ReferenceFrame::ClearOnly) return true;
    if (program_ == 0) {
        program_ = LinkProgram(FlatVertex, FlatFragment, "flat");
        if (program_ == 0) return false;
        color_ = glGetUniformLocation(program_, "uColor");
        glGenVertexArrays(1, &vao_);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniform4f(color_, 0.35f, 0.55f, 0.85f, 1.0f);
    // Holds no attributes; core profiles still refuse to draw without a bound vertex array.
    glBindVertexArray(vao_);
    // Vertex ids 0 to 3 become the corners; id 2 gives (0, 1), hence (-1, 1).
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    return true;
}

void ReferenceFrames::Shutdown() {
    if (program_ == 0) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    // Zero makes a repeated Shutdown return early and a later flat Draw rebuild.
    program_ = 0;
    vao_ = 0;
    color_ = -1;
}

}  // namespace Nuvra::Platform::Desktop
