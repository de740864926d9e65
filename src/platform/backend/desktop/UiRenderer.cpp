#include "platform/backend/desktop/UiRenderer.h"

#include "platform/backend/desktop/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/GlShaders.h"
#include "platform/backend/desktop/GlUtil.h"
#include "platform/backend/desktop/SystemFonts.h"
#include "platform/backend/desktop/TextLayout.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Platform::Desktop {
namespace {

// A page holds the Latin glyphs of several screens' sizes, outlines included, at a tall
// phone's resolution, where a title's glyphs are hundreds of pixels high; four bound the
// atlas at 16 MiB. ES 3.0 guarantees textures of 2048 texels, so the size needs no check.
constexpr int AtlasPageSize = 2048;
// The splash's few glyphs fit the first page, which is quick to make; the 512 and 1024 pages
// come on top of the four full ones the screens may fill.
constexpr int AtlasFirstPageSize = 512;
constexpr std::size_t AtlasPages = 6;
// A few screens' sprites, each at the sizes it is shown at.
constexpr std::size_t SpriteTexturesKept = 48;
// Outlines wider than this read as blobs; they are drawn at it.
constexpr int MaxOutlinePixels = 32;
// Smaller insides are not worth a draw of their own.
constexpr float MinFillSide = 24.0f;

const char* FaceName(FontFace face) {
    switch (face) {
        case FontFace::Display:
            return "display";
        case FontFace::Icons:
            return "icon";
        case FontFace::System:
            return "system";
        case FontFace::Ui:
            break;
    }
    return "interface";
}

// Leaves the new texture bound, which callers rely on when they upload straight away. The filter
// uses no mipmaps, so a single level makes the texture complete.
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

// `t` may lie outside 0 to 1, which continues the gradient past its ends; the clamp then keeps
// each channel in range.
Color Lerp(const Color& a, const Color& b, float t) { return glm::clamp(a + (b - a) * t, Color(0.0f), Color(1.0f)); }

// A negative `by` shrinks the rectangle, possibly to a negative size, so callers test the size
// before drawing it.
UiRect Grown(const UiRect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2.0f * by, rect.height + 2.0f * by};
}

// The overlap of two rectangles; empty (zero or negative size) when they do not meet.
UiRect Intersection(const UiRect& a, const UiRect& b) {
    const float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// `any` says whether `bounds` holds anything yet. The first rectangle replaces it outright, as
// merging with a default one would pull the origin in.
void Include(UiRect& bounds, bool& any, const UiRect& rect) {
    if (!any) {
        bounds = rect;
        any = true;
        return;
    }
    // The far edges are taken before x and y change, since they are worked out from the old corner
    // and size.
    const float right = std::max(bounds.x + bounds.width, rect.x + rect.width);
    const float top = std::max(bounds.y + bounds.height, rect.y + rect.height);
    bounds.x = std::min(bounds.x, rect.x);
    bounds.y = std::min(bounds.y, rect.y);
    bounds.width = right - bounds.x;
    bounds.height = top - bounds.y;
}

}  // namespace

unsigned UiRenderer::GlAtlasTextures::CreatePage(int size) {
    const unsigned texture = NewTexture();
    // Left undefined: only uploaded glyphs, each with its clear border, are ever sampled, and
    // writing 4 MiB of zeros cost the first frame milliseconds of page faults.
    UploadCoverage(texture, size, size, nullptr);
    return texture;
}

void UiRenderer::GlAtlasTextures::Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) {
    glBindTexture(GL_TEXTURE_2D, page);
    // Set for each upload, because sprite uploads leave it at 4. A glyph 5 pixels wide would then
    // be read as rows of 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.pixels.data());
}

void UiRenderer::GlAtlasTextures::ReleasePage(unsigned page) { glDeleteTextures(1, &page); }

unsigned UiRenderer::GlSpriteTextures::Create(const RgbaBitmap& bitmap) {
    const unsigned texture = NewTexture();
    // Rows of four-byte pixels are always a multiple of four bytes, so this alignment adds no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels.data());
    return texture;
}

void UiRenderer::GlSpriteTextures::Release(unsigned texture) { glDeleteTextures(1, &texture); }

UiRenderer::UiRenderer()
    : texts_(pages_, AtlasPageSize, AtlasPages, AtlasFirstPageSize), sprites_(spriteTextures_, SpriteTexturesKept) {
    for (FaceFonts& face : faces_) {
        face.fillId = texts_.AddFont(face.fill);
        face.outlineId = texts_.AddFont(face.outline);
    }
    // Scores and balances change digit by digit: a new one never rasterises mid-run.
    texts_.SetPreparedRange(U'0', U'9');
    vertices_.reserve(6 * 512);
    runs_.reserve(64);
    glyphs_.reserve(128);
    drawn_.reserve(64);
}

bool UiRenderer::Init(const std::filesystem::path& assetsFolder, const std::filesystem::path& cacheFolder) {
    for (int mode = 0; mode < Shaders::UiModeCount; ++mode) {
        modeSources_[static_cast<std::size_t>(mode)] =
            "#define UI_MODE " + std::to_string(mode) + "\n" + Shaders::UiFragment;
    }
    // The glyphs' program at once, as every screen has text: the interface cannot be drawn without
    // it. The other modes link with their first use, as each link delays the first frame.
    if (!ModeReady(static_cast<int>(Shaders::UiGlyphMode))) return false;
    program_ = programs_[static_cast<std::size_t>(Shaders::UiGlyphMode)].program;
    // The occluders' program links with the first scene they are drawn under (the splash hides it).
    glGenVertexArrays(1, &occluderVao_);
    glBindVertexArray(occluderVao_);
    glGenBuffers(1, &occluderBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, occluderBuffer_);
    glEnableVertexAttribArray(Shaders::UiPositionSlot);
    glVertexAttribPointer(Shaders::UiPositionSlot, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));
    glBindVertexArray(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto attribute = [](unsigned slot, int size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offset));
    };
    attribute(Shaders::UiPositionSlot, 2, offsetof(Vertex, x));
    attribute(Shaders::UiUvSlot, 2, offsetof(Vertex, u));
    attribute(Shaders::UiColorSlot, 4, offsetof(Vertex, color));
    attribute(Shaders::UiBorderSlot, 4, offsetof(Vertex, border));
    attribute(Shaders::UiShapeSlot, 4, offsetof(Vertex, shapeX));
    attribute(Shaders::UiParamsSlot, 4, offsetof(Vertex, radius));
    glBindVertexArray(0);

    static constexpr std::uint8_t opaque = 255;
    white_ = NewTexture();
    UploadCoverage(white_, 1, 1, &opaque);

    fillsBorrowGlyphs_ = true;
    // Faces open with their first text: a splash needs one, and each costs milliseconds to open.
    tried_ = {};
    sprites_.SetFolder(assetsFolder / "ui");
    sprites_.SetDiskFolder(cacheFolder.empty() ? cacheFolder : cacheFolder / "sprites");
    return true;
}

void UiRenderer::Shutdown() {
    texts_.Clear();
    sprites_.Clear();
    for (FaceFonts& face : faces_) {
        face.fill.Close();
        face.outline.Close();
    }
    opened_ = {};
    tried_ = {};
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    for (ModeProgram& program : programs_) {
        glDeleteProgram(program.program);
        program = {};
    }
    glDeleteProgram(occluderProgram_.program);
    occluderProgram_ = {};
    glDeleteBuffers(1, &occluderBuffer_);
    glDeleteVertexArrays(1, &occluderVao_);
    occluderBuffer_ = occluderVao_ = 0;
    occluderCapacity_ = 0;
    white_ = buffer_ = vao_ = program_ = 0;
    capacity_ = 0;
}

int UiRenderer::ProgramsBuilt() const {
    return static_cast<int>(std::count_if(programs_.begin(), programs_.end(),
                                          [](const ModeProgram& program) { return program.program != 0; }));
}

bool UiRenderer::ModeReady(int mode) {
    ModeProgram& program = programs_[static_cast<std::size_t>(mode)];
    if (program.program != 0) return true;
    if (!LinkOnce(program.program, program.failed, Shaders::UiVertex,
                  modeSources_[static_cast<std::size_t>(mode)].c_str(), "interface")) {
        return false;
    }
    program.target = glGetUniformLocation(program.program, "uTarget");
    glUseProgram(program.program);
    glUniform1i(glGetUniformLocation(program.program, "uTexture"), 0);
    return true;
}

// Without it the scene is shaded under the panels too, which only costs time.
bool UiRenderer::OccluderProgramReady() {
    if (occluderProgram_.program != 0) return true;
    if (!LinkOnce(occluderProgram_.program, occluderProgram_.failed, Shaders::OccluderVertex,
                  Shaders::OccluderFragment, "occluders")) {
        return false;
    }
    occluderProgram_.target = glGetUniformLocation(occluderProgram_.program, "uTarget");
    return true;
}

bool UiRenderer::Open(FontFace face) {
    const auto index = static_cast<std::size_t>(face);
    if (tried_[index]) return opened_[index];
    tried_[index] = true;
    const std::filesystem::path file = FaceFile(face);
    if (file.empty()) {
        const FaceSource source = SourceOf(face);
        Log::Warning(std::string("no font for the ") + FaceName(face) + " face (" + std::string(source.pattern) +
                     "): install " + std::string(source.package));
    } else {
        Log::Debug(std::string("the ") + FaceName(face) + " face: " + file.string());
        opened_[index] = faces_[index].fill.Open(file) && faces_[index].outline.Open(file);
    }
    if (opened_[index]) return true;
    // Without a font the game still plays; its texts are missing or in the game's font.
    if (face == FontFace::Ui) {
        Log::Warning("texts are not drawn: the font did not open");
    } else if (face == FontFace::Icons) {
        Log::Warning("icons are not drawn: the icon font did not open");
    } else {
        Log::Warning(std::string("the ") + FaceName(face) + " face did not open; its texts use the game's font");
    }
    return false;
}

UiRenderer::FaceFonts* UiRenderer::Usable(FontFace face) {
    const auto index = static_cast<std::size_t>(face);
    if (Open(face)) return &faces_[index];
    if (face == FontFace::Icons) return nullptr;  // letters in place of icons would read as garbage
    return Open(FontFace::Ui) ? &faces_[static_cast<std::size_t>(FontFace::Ui)] : nullptr;
}

void UiRenderer::AddQuad(const UiRect& rect, const Color& color, const Color& bottom, unsigned texture,
                         const UvRect& uv, const Shape& shape) {
    const int mode = static_cast<int>(shape.mode);
    // Only the last run can be extended, because quads must be painted in the order they came. An
    // untextured quad joins any run of its mode, and an untextured run takes the first texture
    // that arrives: textures 0, 5, 0, 6 in one mode make two runs, the first three quads with 5
    // and the last with 6.
    if (runs_.empty() || runs_.back().mode != mode ||
        (texture != 0 && runs_.back().texture != 0 && runs_.back().texture != texture)) {
        runs_.push_back({texture, vertices_.size(), 0, mode});
    } else if (texture != 0) {
        runs_.back().texture = texture;
    }
    const float left = rect.x, right = rect.x + rect.width, lower = rect.y, upper = rect.y + rect.height;
    const auto corner = [&](float x, float y, float u, float v, const Color& c) {
        Vertex vertex{x, y, u, v, c, shape.borderColor, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        // Positions are stored relative to the shape's centre and interpolated over the quad, so a
        // shape cut into several quads gets the same values at a point as it would from one.
        vertex.shapeX = x - shape.centre.x;
        vertex.shapeY = y - shape.centre.y;
        vertex.halfWidth = shape.halfSize.x;
        vertex.halfHeight = shape.halfSize.y;
        vertex.radius = shape.radius;
        vertex.borderWidth = shape.border;
        vertex.softness = shape.softness;
        vertex.mode = shape.mode;
        return vertex;
    };
    // Counter-clockwise from the lower left with y up. `bottom` goes to the two lower corners and
    // `color` to the two upper ones, which makes the vertical gradient.
    const Vertex corners[4] = {
        corner(left, lower, uv.left, uv.bottom, bottom), corner(right, lower, uv.right, uv.bottom, bottom),
        corner(right, upper, uv.right, uv.top, color), corner(left, upper, uv.left, uv.top, color)};
    for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
    runs_.back().count += 6;
}

// `unit`: drawable pixels per canvas unit.
void UiRenderer::AddImage(const UiRect& box, const UiDrawItem& item, float unit) {
    if (!item.sprite.empty()) {
        AddSprite(box, item, unit);
        return;
    }
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    const glm::vec2 half(box.width * 0.5f, box.height * 0.5f);
    const glm::vec2 centre(box.x + half.x, box.y + half.y);
    const float radius = std::clamp(item.cornerRadius * unit, 0.0f, std::min(half.x, half.y));
    constexpr UvRect none{0.0f, 0.0f, 0.0f, 0.0f};

    const ImageShadow& shadow = item.imageShadow;
    if (shadow.color.w > 0.0f && (shadow.softness > 0.0f || shadow.offset != glm::vec2(0.0f))) {
        const float softness = std::max(shadow.softness * unit, 0.0f);
        const glm::vec2 offset = shadow.offset * unit;
        Shape shape;
        shape.centre = centre + offset;
        shape.halfSize = half;
        shape.radius = radius;
        shape.softness = softness;
        shape.mode = Shaders::UiShadowMode;
        const UiRect moved{box.x + offset.x, box.y + offset.y, box.width, box.height};
        const UiRect spread = Grown(moved, softness + 1.0f);
        // Under an opaque shape the shadow is painted over at once: only what the shape leaves
        // uncovered is drawn, its rounded corners and a pixel along its straight edges.
        const bool opaque = item.color.w >= 1.0f && item.bottomColor.w >= 1.0f;
        const float corner = radius + 1.0f, edge = 1.0f;
        if (!opaque || box.width <= 2.0f * corner || box.height <= 2.0f * corner) {
            AddQuad(spread, shadow.color, shadow.color, 0, none, shape);
        } else {
            const float left = box.x, right = box.x + box.width, bottom = box.y, top = box.y + box.height;
            const float spreadRight = spread.x + spread.width, spreadTop = spread.y + spread.height;
            // Rows from the bottom up: below the shape, its lower corners, its sides, its upper
            // corners, above it.
            const UiRect bands[8] = {
                {spread.x, spread.y, spread.width, bottom + edge - spread.y},
                {spread.x, bottom + edge, left + corner - spread.x, corner - edge},
                {right - corner, bottom + edge, spreadRight - right + corner, corner - edge},
                {spread.x, bottom + corner, left + edge - spread.x, box.height - 2.0f * corner},
                {right - edge, bottom + corner, spreadRight - right + edge, box.height - 2.0f * corner},
                {spread.x, top - corner, left + corner - spread.x, corner - edge},
                {right - corner, top - corner, spreadRight - right + corner, corner - edge},
                {spread.x, top - edge, spread.width, spreadTop - top + edge},
            };
            for (const UiRect& band : bands) {
                const UiRect drawn = Intersection(band, spread);
                if (drawn.width > 0.0f && drawn.height > 0.0f) AddQuad(drawn, shadow.color, shadow.color, 0, none, shape);
            }
        }
    }

    Shape shape;
    shape.centre = centre;
    shape.halfSize = half;
    shape.radius = radius;
    shape.mode = Shaders::UiRectangleMode;
    if (item.borderWidth > 0.0f && item.borderColor.w > 0.0f) {
        shape.border = item.borderWidth * unit;
        shape.borderColor = item.borderColor;
    }
    // A pixel more all round, for the smoothed edge; the shading runs over the box itself.
    constexpr float Edge = 1.0f;
    const auto shade = [&](float y) { return Lerp(item.bottomColor, item.color, (y - box.y) / box.height); };
    const UiRect outer = Grown(box, Edge);
    // Inside the corners and the ring a pixel takes the interpolated colour alone: on a
    // software rasteriser a large panel's distance sums cost several flat fills.
    const bool square = radius <= 0.0f && shape.border <= 0.0f;
    // A square box without a ring has no edge to smooth: its colour alone, to its edges.
    const float inset = square ? 0.0f : std::ceil(std::max(radius, shape.border) + Edge);
    const UiRect inner = Grown(box, -inset);
    if (!square && (inner.width < MinFillSide || inner.height < MinFillSide)) {
        AddQuad(outer, shade(outer.y + outer.height), shade(outer.y), 0, none, shape);
        return;
    }
    const float innerTop = inner.y + inner.height, outerTop = outer.y + outer.height;
    const UiRect frame[4] = {{outer.x, outer.y, outer.width, inner.y - outer.y},
                             {outer.x, innerTop, outer.width, outerTop - innerTop},
                             {outer.x, inner.y, inner.x - outer.x, inner.height},
                             {inner.x + inner.width, inner.y, outer.x + outer.width - inner.x - inner.width,
                              inner.height}};
    if (!square) {
        for (const UiRect& piece : frame) AddQuad(piece, shade(piece.y + piece.height), shade(piece.y), 0, none, shape);
    }
    Shape fill;
    const bool opaque = item.color.w >= 1.0f && item.bottomColor.w >= 1.0f;
    // Over the solid texel at the corner of the white texture and of every glyph page, the
    // glyphs' program draws a fill's very pixels: the first frame (a splash) then builds one
    // program fewer, each of which costs a software rasteriser milliseconds on its first draw.
    fill.mode = fillsBorrowGlyphs_ ? Shaders::UiGlyphMode
                : opaque           ? Shaders::UiOpaqueFillMode
                                   : Shaders::UiFillMode;
    AddQuad(inner, shade(innerTop), shade(inner.y), 0, none, fill);
}

void UiRenderer::AddSprite(const UiRect& box, const UiDrawItem& item, float unit) {
    glm::vec2 size(box.width, box.height);
    if (item.preserveAspect) {
        const float aspect = sprites_.Aspect(item.sprite);
        if (aspect <= 0.0f) return;
        // Fits the picture inside the box: where the box is wider than the picture the height
        // decides, otherwise the width does. An aspect of 1 in a box of 200 by 100 gives 100 by
        // 100.
        size = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    }
    const int width = std::clamp(static_cast<int>(std::lround(size.x)), 0, SvgRaster::MaxSide);
    const int height = std::clamp(static_cast<int>(std::lround(size.y)), 0, SvgRaster::MaxSide);
    // Also catches a box without height or width, after the division above.
    if (width <= 0 || height <= 0) return;
    // The picture is requested at the exact pixel size it is shown at, so one texel covers one
    // pixel.
    const unsigned texture = sprites_.Texture(item.sprite, width, height);
    if (texture == 0) return;
    // Whole pixels, so the picture is not resampled between texels.
    const UiRect placed{std::round(box.x + (box.width - static_cast<float>(width)) * 0.5f),
                        std::round(box.y + (box.height - static_cast<float>(height)) * 0.5f), static_cast<float>(width),
                        static_cast<float>(height)};

    const ImageShadow& shadow = item.imageShadow;
    if (shadow.color.w > 0.0f && (shadow.softness > 0.0f || shadow.offset != glm::vec2(0.0f))) {
        const float softness = std::max(shadow.softness * unit, 0.0f);
        const glm::vec2 offset = shadow.offset * unit;
        Shape shape;
        shape.halfSize = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};  // a pixel in uv
        shape.softness = softness;
        shape.mode = Shaders::UiSpriteShadowMode;
        // The blur reaches past the picture, so the texture coordinates grow by the same share as
        // the quad. A picture 64 wide with a softness of 8 has `du` 0.125 and runs from -0.125 to
        // 1.125.
        const float du = softness * shape.halfSize.x, dv = softness * shape.halfSize.y;
        const UiRect moved{placed.x + offset.x, placed.y + offset.y, placed.width, placed.height};
        AddQuad(Grown(moved, softness), shadow.color, shadow.color, texture, {-du, 1.0f + dv, 1.0f + du, -dv}, shape);
    }
    Shape shape;
    shape.mode = Shaders::UiSpriteMode;
    // Rows run top first, so the top edge samples v 0.
    AddQuad(placed, item.color, item.color, texture, {0.0f, 1.0f, 1.0f, 0.0f}, shape);
}

void UiRenderer::AddText(const UiRect& box, const UiDrawItem& item, const glm::vec2& scale) {
    FaceFonts* fonts = Usable(item.face);
    if (fonts == nullptr) return;
    const int pixelSize = TextPixelSize(item.fontSize, scale.y);
    const float unit = item.unitScale * scale.y;
    TextCache::Face face = texts_.At(fonts->fillId, pixelSize);
    TextFlow flow;
    flow.wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    flow.lineSpacing = item.lineSpacing;
    flow.align = item.horizontal;
    std::string_view content = item.text;
    if (item.ellipsis && !item.wrap) {
        content = FitLine(content, face, std::max(1, static_cast<int>(std::floor(box.width))), fitted_);
    }
    const TextBlock block = LayOutText(content, face, flow, glyphs_);
    if (block.width == 0) return;
    const glm::vec2 size(static_cast<float>(block.width), static_cast<float>(block.height));
    const UiRect placed = PlaceText(box, size, item.horizontal, item.vertical);
    const float top = placed.y + placed.height;

    int outline = 0;
    if (item.outline.width > 0.0f && item.outline.color.w > 0.0f) {
        outline = std::clamp(static_cast<int>(std::lround(item.outline.width * unit)), 1, MaxOutlinePixels);
    }
    TextCache::Face rings = texts_.At(fonts->outlineId, pixelSize, outline);
    if (outline > 0) rings.Line();  // brings the digits' rings in with the face's first use
    const glm::vec2 shadowOffset(std::round(item.shadow.offset.x * unit), std::round(item.shadow.offset.y * unit));
    const bool shadowed = item.shadow.color.w > 0.0f && shadowOffset != glm::vec2(0.0f);

    UiRect ink;
    bool inked = false;
    // Back to front: the shadow of the outermost glyphs, the outline, then the glyphs themselves.
    enum class Pass { Shadow, Outline, Fill };
    for (Pass pass : {Pass::Shadow, Pass::Outline, Pass::Fill}) {
        if (pass == Pass::Shadow && !shadowed) continue;
        if (pass == Pass::Outline && outline == 0) continue;
        const bool ring = pass == Pass::Outline || (pass == Pass::Shadow && outline > 0);
        const Color& color =
            pass == Pass::Shadow ? item.shadow.color : (pass == Pass::Outline ? item.outline.color : item.color);
        const glm::vec2 offset = pass == Pass::Shadow ? shadowOffset : glm::vec2(0.0f);
        for (const PlacedGlyph& glyph : glyphs_) {
            // The atlas made every glyph the layout was given.
            const auto& fill = static_cast<const AtlasGlyph&>(*glyph.glyph);
            const UiRect at{placed.x + static_cast<float>(glyph.x), top - static_cast<float>(glyph.y + fill.height),
                            static_cast<float>(fill.width), static_cast<float>(fill.height)};
            const AtlasGlyph* drawn = &fill;
            UiRect rect = at;
            if (ring) {
                drawn = static_cast<const AtlasGlyph*>(rings.Glyph(glyph.codepoint));
                if (drawn == nullptr) continue;
                // The ring is centred on the glyph's ink, whatever box the font gave it.
                rect = {at.x + static_cast<float>((fill.width - drawn->width) / 2),
                        at.y + static_cast<float>((fill.height - drawn->height) / 2), static_cast<float>(drawn->width),
                        static_cast<float>(drawn->height)};
            }
            if (drawn->page == 0) continue;
            if (pass != Pass::Shadow) Include(ink, inked, rect);
            rect.x += offset.x;
            rect.y += offset.y;
            // Texture rows run top first, so the ink's top edge samples v0.
            AddQuad(rect, color, color, drawn->page, {drawn->u0, drawn->v1, drawn->u1, drawn->v0}, Shape{});
        }
    }
    if (!inked) return;
    const UiRect window{ink.x / scale.x, ink.y / scale.y, ink.width / scale.x, ink.height / scale.y};
    drawn_.push_back({item.graphic, window});
}

bool UiRenderer::DrawOccluders(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    const bool covered = BuildOccluders(windowWidth, windowHeight, drawableWidth, drawableHeight);
    DrawBuiltOccluders(drawableWidth, drawableHeight);
    return covered;
}

bool UiRenderer::BuildOccluders(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    listsBuilt_ = false;
    occluders_.clear();
    if (program_ == 0 || drawableWidth <= 0 || drawableHeight <= 0) return false;
    bool covered = false;
    const glm::vec2 scale = DrawableScale(windowWidth, windowHeight, drawableWidth, drawableHeight);
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (const UiDrawItem& item : canvas->BuildDrawList()) {
            if (item.kind != UiDrawKind::Image || !item.sprite.empty() || item.color.w < 1.0f ||
                item.bottomColor.w < 1.0f) {
                continue;
            }
            // Inside the corners and the smoothed edge: what the panel paints over whole.
            const UiRect box = ToDrawable(item.rect, scale);
            // A square box without a ring is painted whole, to its edges.
            const bool square = item.cornerRadius <= 0.0f && (item.borderWidth <= 0.0f || item.borderColor.w <= 0.0f);
            const float inset = square ? 0.0f : item.cornerRadius * item.unitScale * scale.y + 1.0f;
            const float left = std::ceil(box.x + inset), bottom = std::ceil(box.y + inset);
            const float right = std::floor(box.x + box.width - inset), top = std::floor(box.y + box.height - inset);
            // Small ones save less than they cost to draw.
            if (right - left < 32.0f || top - bottom < 32.0f) continue;
            covered = covered || (left <= 0.0f && bottom <= 0.0f && right >= static_cast<float>(drawableWidth) &&
                                  top >= static_cast<float>(drawableHeight));
            for (float v : {left, bottom, right, bottom, right, top, left, bottom, right, top, left, top}) {
                occluders_.push_back(v);
            }
        }
    }
    listsBuilt_ = true;
    return covered;
}

void UiRenderer::DrawBuiltOccluders(int drawableWidth, int drawableHeight) {
    if (occluders_.empty() || !OccluderProgramReady()) return;
    UploadStream(occluderBuffer_, occluderCapacity_, occluders_.data(), occluders_.size() * sizeof(float));
    glUseProgram(occluderProgram_.program);
    glUniform2f(occluderProgram_.target, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(occluderVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(occluders_.size() / 2));
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void UiRenderer::Draw(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawCalls_ = 0;
    drawn_.clear();
    if (program_ == 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    texts_.BeginFrame();
    sprites_.BeginFrame();
    vertices_.clear();
    runs_.clear();
    const glm::vec2 scale = DrawableScale(windowWidth, windowHeight, drawableWidth, drawableHeight);
    const bool built = listsBuilt_;
    listsBuilt_ = false;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (const UiDrawItem& item : built ? canvas->DrawList() : canvas->BuildDrawList()) {
            const UiRect box = ToDrawable(item.rect, scale);
            if (item.kind == UiDrawKind::Image) {
                AddImage(box, item, item.unitScale * scale.y);
            } else {
                AddText(box, item, scale);
            }
        }
    }
    if (vertices_.empty()) return;

    UploadStream(buffer_, capacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Premultiplied colour over the frame, its alpha too: an opaque frame stays opaque (so is a
    // screenshot of it), and so does one an opaque fill borrowed by the glyphs covers uncleared.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    int bound = -1;
    constexpr int OpaqueFill = static_cast<int>(Shaders::UiOpaqueFillMode);
    for (const Run& run : runs_) {
        if (run.mode != bound) {
            if (!ModeReady(run.mode)) continue;
            const ModeProgram& program = programs_[static_cast<std::size_t>(run.mode)];
            glUseProgram(program.program);
            glUniform2f(program.target, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
            // Blending reads every pixel back; an opaque fill has nothing to blend with.
            if (run.mode == OpaqueFill) {
                glDisable(GL_BLEND);
            } else if (bound == OpaqueFill || bound < 0) {
                glEnable(GL_BLEND);
            }
            bound = run.mode;
        }
        glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : white_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    fillsBorrowGlyphs_ = false;
}

}  // namespace Nuvra::Platform::Desktop
