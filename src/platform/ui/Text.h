#pragma once
// A UI graphic that draws a string in one of the game's faces, aligned inside
// its rectangle: one line, or wrapped at word breaks to the rectangle's width.
// An outline and a drop shadow keep it readable over any scenery.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

/// The game's faces: the readable UI face, the rounded display face for titles
/// and numbers, the icon font (a string of its private-use codepoints), and the
/// phone's own plain face, which the platform's screens (its dialogs, the game
/// service's lists) draw in.
enum class FontFace : std::uint8_t { Ui, Display, Icons, System };
inline constexpr std::size_t FontFaceCount = 4;

/// A ring drawn around the glyphs; width 0 draws none.
struct TextOutline {
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Canvas units.
    float width = 0.0f;
};

/// A copy of the glyphs drawn behind them; a zero offset draws none.
struct TextShadow {
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    /// Canvas units, x right and y up.
    glm::vec2 offset{0.0f, 0.0f};
};

class Text : public Graphic {
public:
    /// The string shown (UTF-8).
    const std::string& Content() const { return content_; }
    /// Copied into the text's own storage, which keeps its capacity: a text that changes
    /// every frame allocates nothing once it has been as long before.
    void SetContent(std::string_view content);
    /// Makes room for contents of up to `bytes` now, so none of them allocates later.
    void ReserveContent(std::size_t bytes) { content_.reserve(bytes); }
    /// Glyph height in canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    /// Where the text sits inside the rectangle; top left by default.
    HorizontalAlign Horizontal() const { return horizontal_; }
    VerticalAlign Vertical() const { return vertical_; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    FontFace Face() const { return face_; }
    void SetFace(FontFace face) { face_ = face; }
    /// Breaks lines at spaces so no line is wider than the rectangle (a word
    /// longer than the width stays whole). A '\n' always breaks, wrapped or not.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    /// A line wider than the rectangle ends in "…" where it still fits, as a
    /// phone cuts a long name in a list; not for wrapped texts.
    bool Ellipsis() const { return ellipsis_; }
    void SetEllipsis(bool ellipsis) { ellipsis_ = ellipsis; }
    /// Distance between baselines as a multiple of the face's line height.
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    const TextOutline& Outline() const { return outline_; }
    void SetOutline(const TextOutline& outline) { outline_ = outline; }
    const TextShadow& Shadow() const { return shadow_; }
    void SetShadow(const TextShadow& shadow) { shadow_ = shadow; }

private:
    std::string content_;
    int fontSize_ = 14;
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    FontFace face_ = FontFace::Ui;
    bool wrap_ = false;
    bool ellipsis_ = false;
    float lineSpacing_ = 1.0f;
    TextOutline outline_;
    TextShadow shadow_;
};

}  // namespace Nuvra::Platform
