#include "platform/backend/desktop/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/GlShaders.h"
#include "platform/backend/desktop/GlUtil.h"
#include "platform/backend/desktop/TextLayout.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Platform::Desktop {
namespace {

// A page holds the Latin glyphs of a screen's few sizes; four bound the atlas at 4 MiB. ES 3.0
// guarantees textures of 2048 texels, so the size needs no check.
constexpr int AtlasPageSize = 1024;
constexpr std::size_t AtlasPages = 4;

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

unsigned UiRenderer::GlAtlasTextures::CreatePage(int size) {
    const unsigned texture = NewTexture();
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    UploadCoverage(texture, size, size, blank.data());
    return texture;
}

void UiRenderer::GlAtlasTextures::Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) {
    glBindTexture(GL_TEXTURE_2D, page);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.pixels.data());
}

void UiRenderer::GlAtlasTextures::ReleasePage(unsigned page) { glDeleteTextures(1, &page); }

UiRenderer::UiRenderer() : texts_(pages_, AtlasPageSize, AtlasPages) {
    gameFont_ = texts_.AddFont(font_);
    // Scores and balances change digit by digit: a new one never rasterises mid-run.
    texts_.SetPreparedRange(U'0', U'9');
    vertices_.reserve(6 * 512);
    runs_.reserve(64);
    glyphs_.reserve(128);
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

    // Without the font the game still plays; its texts are missing.
    if (!font_.Open(GameFontFile(assetsFolder))) Log::Warning("texts are not drawn: the font did not open");
    return true;
}

void UiRenderer::Shutdown() {
    texts_.Clear();
    font_.Close();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    white_ = buffer_ = vao_ = program_ = 0;
    capacity_ = 0;
}

void UiRenderer::AddQuad(const UiRect& rect, const Color& color, unsigned texture, const UvRect& uv) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    const float left = rect.x, right = rect.x + rect.width, bottom = rect.y, top = rect.y + rect.height;
    const Vertex corners[4] = {{left, bottom, uv.left, uv.bottom, color},
                               {right, bottom, uv.right, uv.bottom, color},
                               {right, top, uv.right, uv.top, color},
                               {left, top, uv.left, uv.top, color}};
    for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
    runs_.back().count += 6;
}

// On the page the last item used, when there is one, so the rectangle joins its batch.
void UiRenderer::AddRectangle(const UiRect& rect, const Color& color) {
    const unsigned texture =
        runs_.empty() || runs_.back().texture == white_ ? texts_.FirstPage() : runs_.back().texture;
    if (texture == 0) {
        AddQuad(rect, color, white_, {0.0f, 0.0f, 1.0f, 1.0f});
        return;
    }
    const float solid = texts_.SolidUv();
    AddQuad(rect, color, texture, {solid, solid, solid, solid});
}

void UiRenderer::AddText(const UiRect& box, const UiDrawItem& item, int pixelSize) {
    TextCache::Face face = texts_.At(gameFont_, pixelSize);
    const TextBlock block = LayOutLine(item.text, face, glyphs_);
    if (block.width == 0) return;
    const glm::vec2 size(static_cast<float>(block.width), static_cast<float>(block.height));
    const UiRect placed = PlaceText(box, size, item.horizontal, item.vertical);
    const float top = placed.y + placed.height;
    for (const PlacedGlyph& glyph : glyphs_) {
        // The atlas made every glyph the layout was given.
        const auto& atlas = static_cast<const AtlasGlyph&>(*glyph.glyph);
        if (atlas.page == 0) continue;
        const UiRect rect{placed.x + static_cast<float>(glyph.x), top - static_cast<float>(glyph.y + atlas.height),
                          static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
        // Texture rows run top first, so the ink's top edge samples v0.
        AddQuad(rect, item.color, atlas.page, {atlas.u0, atlas.v1, atlas.u1, atlas.v0});
    }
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
                AddRectangle(box, item.color);
            } else if (font_.IsOpen()) {
                AddText(box, item, TextPixelSize(item.fontSize, scale.y));
            }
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
