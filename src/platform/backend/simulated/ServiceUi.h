#pragma once
// Small builders for the local services' own screens, which draw over the
// game on canvases of their own, laid out at 1080x1920 reference pixels (the
// canvas fits that area, so a width up to 1080 is always on screen). They look
// like the phone's own screens, not the game's: a light surface, dark text in
// the phone's plain face, one accent colour, text buttons. They take the back
// key before the game (platform/services/ServiceScreens.h).

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/services/ServiceScreens.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform {
class Button;
class GameObject;
class Image;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Services::ServiceUi {

/// Above every game canvas; the dialog goes over the service screens.
inline constexpr int OverlaySortOrder = 30000;
inline constexpr int DialogSortOrder = 31000;

/// The phone's colours.
struct Palette {
    static const Color Scrim;          ///< dims the game behind a dialog or a screen
    static const Color Surface;        ///< dialogs and screens
    static const Color OnSurface;      ///< titles and main text
    static const Color OnSurfaceSoft;  ///< secondary text
    static const Color Accent;         ///< text buttons, progress, what is done
    static const Color AccentSoft;     ///< the player's own row
    static const Color Divider;
    static const Color Track;          ///< a progress bar's empty part, a locked badge
};

/// Where a child sits: anchors as fractions of its parent, and the offsets of its
/// bottom-left and top-right corners from them in canvas units.
struct Edges {
    glm::vec2 anchorMin{0.0f, 0.0f};
    glm::vec2 anchorMax{1.0f, 1.0f};
    glm::vec2 offsetMin{0.0f, 0.0f};
    glm::vec2 offsetMax{0.0f, 0.0f};
};
/// The parent inset by the four distances.
Edges Inset(float left, float bottom, float right, float top);
/// A band `height` tall whose top is `top` below the parent's top, inset at the sides.
Edges Band(float top, float height, float left = 0.0f, float right = 0.0f);
/// A box of `size` centred on the parent's centre plus `offset`.
Edges Centred(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

struct TextStyle {
    int size = 44;
    FontFace face = FontFace::System;
    Color color = Palette::OnSurface;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Middle;
    /// Cut with "…" where wider than its box.
    bool ellipsis = true;
    /// Broken into lines at the box's width instead (then not cut).
    bool wrap = false;
};

/// A canvas object that survives scene loads.
GameObject* MakeCanvas(const std::string& name, int sortOrder);
/// A child placed by `edges`.
GameObject* MakeArea(const std::string& name, GameObject& parent, const Edges& edges);
/// A filled rectangle; rounded with `cornerRadius`. It catches taps.
Image* MakePanel(const std::string& name, GameObject& parent, const Edges& edges, const Color& color,
                 float cornerRadius = 0.0f);
/// A text that does not catch the pointer, so taps reach what lies under it.
Text* MakeText(const std::string& name, GameObject& parent, const Edges& edges, const std::string& content,
               const TextStyle& style);
/// A flat button of the phone's dialogs: its label in capitals in the accent colour, on a
/// hit area that shows only while pressed.
Button* MakeTextButton(const std::string& name, GameObject& parent, const Edges& edges, const std::string& label);
/// A round flat button holding an icon of the icon font (e.g. "\uF060", an arrow back).
Button* MakeIconButton(const std::string& name, GameObject& parent, const Edges& edges, const std::string& icon);

/// `content` broken at spaces into lines of at most `maxChars` characters (a longer
/// word keeps a line of its own), as the toolkit breaks a text at its box's width:
/// how many lines a text will take before it is drawn.
std::vector<std::string> WrapWords(const std::string& content, std::size_t maxChars);
/// `text` in capitals (ASCII letters; others as they are), as the phone writes button labels.
std::string Capitals(const std::string& text);

}  // namespace Nuvra::Platform::Services::ServiceUi
