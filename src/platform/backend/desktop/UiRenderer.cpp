#include "platform/backend/desktop/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "platform/app/Log.h"
#include "platform/backend/desktop/GlShaders.h"
#include "platform/backend/desktop/GlUtil.h"
#include "platform/backend/desktop/TextLayout.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Platform::Desktop {
namespace {

// Strings kept rendered: a screen shows a few dozen at most.
constexpr std::size_t TextBudget = 64;

unsigned NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void UploadCoverage(unsigned texture, int width, int height, const std::uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of one byte per pixel are not padded to four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

bool UiRenderer::GlTextRasterizer::Render(std::string_view text, int pixelSize, TextTexture& texture) {
    if (!font.IsOpen() || !font.Rasterize(text, pixelSize, bitmap_)) return false;
    if (bitmap_.width > maxTextureSize || bitmap_.height > maxTextureSize) {
        Log::Warning("the text \"" + std::string(text) + "\" is too large to draw at " + std::to_string(pixelSize) +
                     " pixels");
        return false;
    }
    if (texture.id == 0) texture.id = NewTexture();
    UploadCoverage(texture.id, bitmap_.width, bitmap_.height, bitmap_.pixels.data());
    texture.width = bitmap_.width;
    texture.height = bitmap_.height;
    return true;
}

void UiRenderer::GlTextRasterizer::Release(TextTexture& texture) {
    if (texture.id != 0) glDeleteTextures(1, &texture.id);
    texture = {};
}

UiRenderer::UiRenderer() : texts_(rasterizer_, TextBudget) {
    vertices_.reserve(6 * 128);
    runs_.reserve(64);
}

bool UiRenderer::Init(const std::filesystem::path& assetsFolder) {
    program_ = LinkProgram(Shaders::UiVertex, Shaders::UiFragment, "interface");
    if (program_ == 0) return false;
    targetUniform_ = glGetUniformLocation(program_, "uTarget");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uCoverage"), 0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(Shaders::UiPositionSlot);
    glVertexAttribPointer(Shaders::UiPositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          BufferOffset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(Shaders::UiUvSlot);
    glVertexAttribPointer(Shaders::UiUvSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(Shaders::UiColorSlot);
    glVertexAttribPointer(Shaders::UiColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          BufferOffset(offsetof(Vertex, color)));
    glBindVertexArray(0);

    static constexpr std::uint8_t opaque = 255;
    white_ = NewTexture();
    UploadCoverage(white_, 1, 1, &opaque);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) rasterizer_.maxTextureSize = maxSize;
    // Without the font the game still plays; its texts are missing.
    if (!rasterizer_.font.Open(GameFontFile(assetsFolder))) Log::Warning("texts are not drawn: the font did not open");
    return true;
}

void UiRenderer::Shutdown() {
    texts_.Clear();
    rasterizer_.font.Close();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    white_ = buffer_ = vao_ = program_ = 0;
    capacity_ = 0;
}

void UiRenderer::AddQuad(const UiRect& rect, const Color& color, unsigned texture) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    const float left = rect.x, right = rect.x + rect.width, bottom = rect.y, top = rect.y + rect.height;
    // Texture rows run top first, so the top edge samples v = 0.
    const Vertex corners[4] = {{left, bottom, 0.0f, 1.0f, color},
                               {right, bottom, 1.0f, 1.0f, color},
                               {right, top, 1.0f, 0.0f, color},
                               {left, top, 0.0f, 0.0f, color}};
    for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
    runs_.back().count += 6;
}

void UiRenderer::Draw(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawCalls_ = 0;
    if (program_ == 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    texts_.BeginFrame();
    vertices_.clear();
    runs_.clear();
    const glm::vec2 scale = DrawableScale(windowWidth, windowHeight, drawableWidth, drawableHeight);
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (const UiDrawItem& item : canvas->BuildDrawList()) {
            const UiRect box = ToDrawable(item.rect, scale);
            if (item.kind == UiDrawKind::Image) {
                AddQuad(box, item.color, white_);
                continue;
            }
            TextTexture texture;
            if (!texts_.Find(item.text, TextPixelSize(item.fontSize, scale.y), texture)) continue;
            const glm::vec2 size(static_cast<float>(texture.width), static_cast<float>(texture.height));
            AddQuad(PlaceText(box, size, item.horizontal, item.vertical), item.color, texture.id);
        }
    }
    if (vertices_.empty()) return;

    UploadStream(buffer_, capacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    glUseProgram(program_);
    glUniform2f(targetUniform_, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The frame's alpha stays 1, so a screenshot of it is opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace Nuvra::Platform::Desktop
