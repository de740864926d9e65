// The start-up reference: the least an SDL2 + OpenGL 3.3 core program does
// before its first frame is on screen. It opens a window as the game does
// (same size, flags and context attributes), clears, presents once and closes
// in order. With --quad it also builds the smallest shader program there is and
// draws one flat full-screen quad: what drawing anything at all costs the
// driver (a compiler to start, a first draw to set up). Timed as a whole
// process next to `rolvex --frames 1` (tools/bench.sh):
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 rolvex_minimal_gl [--quad]

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace {

GLuint Shader(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A constant colour over two triangles made from the vertex index; false when the program does not link.
bool DrawFlatQuad() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, "#version 330 core\n"
                                                     "void main() {\n"
                                                     "    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
                                                     "    gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0);\n"
                                                     "}\n"));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, "#version 330 core\n"
                                                       "out vec4 color;\n"
                                                       "void main() { color = vec4(0.35, 0.55, 0.85, 1.0); }\n"));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) return false;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quad = argc > 1 && std::strcmp(argv[1], "--quad") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "cannot open a window with an OpenGL 3.3 core context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool drawn = !quad || DrawFlatQuad();
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (!drawn) std::fprintf(stderr, "the flat shader does not link\n");
    return drawn ? 0 : 1;
}
