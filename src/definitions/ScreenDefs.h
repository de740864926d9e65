#pragma once
// The game's screens as the designers lay them out in assets/screens.json:
// each screen a tree of named elements (rectangle, and optionally an image or a
// text, a button, a group) with the tweens that open and close it. The loader
// is strict: every key, type, range and name is checked, and the elements the
// screens' code looks up must be there with the parts it needs. Which elements
// those are is the screens' own business: the caller hands in their contracts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/json/LoadResult.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::LoadResult;

/// Canvas units, as RectTransform takes them.
struct UiRectDef {
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 Position{0.0f, 0.0f};
    glm::vec2 Size{0.0f, 0.0f};
};

struct UiImageDef {
    Nuvra::Platform::Color Color{1.0f};
    Nuvra::Platform::Color BottomTint{1.0f};
    float CornerRadius = 0.0f;
    Nuvra::Platform::Color BorderColor{0.0f};
    float BorderWidth = 0.0f;
    Nuvra::Platform::ImageShadow Shadow;
    /// A file name in assets/ui without ".svg"; empty draws the rectangle.
    std::string Sprite;
    bool PreserveAspect = false;
    bool RaycastTarget = true;
};

struct UiTextDef {
    std::string Content;
    Nuvra::Platform::FontFace Face = Nuvra::Platform::FontFace::Ui;
    int Size = 48;
    Nuvra::Platform::Color Color{1.0f};
    Nuvra::Platform::HorizontalAlign Horizontal = Nuvra::Platform::HorizontalAlign::Center;
    Nuvra::Platform::VerticalAlign Vertical = Nuvra::Platform::VerticalAlign::Middle;
    bool Wrap = false;
    float LineSpacing = 1.0f;
    Nuvra::Platform::TextOutline Outline;
    Nuvra::Platform::TextShadow Shadow;
    /// Texts let taps through to what lies below unless told otherwise.
    bool RaycastTarget = false;
};

/// A NuvraButton with the platform Button beside it, tinting the element's image.
struct UiButtonDef {
    float PressedScale = 0.94f;
    Nuvra::Platform::ColorBlock Colors;
    bool Interactable = true;
};

struct UiGroupDef {
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    bool Interactable = true;
};

struct UiElementDef {
    std::string Name;
    UiRectDef Rect;
    /// An element draws at most one of the two.
    std::optional<UiImageDef> Image;
    std::optional<UiTextDef> Text;
    std::optional<UiButtonDef> Button;
    std::optional<UiGroupDef> Group;
    bool Active = true;
    std::vector<UiElementDef> Children;
};

enum class UiTweenKind : std::uint8_t { CanvasGroupAlfa, Scale, PositionAnchored, GraphicAlfa, GraphicColor };

/// One tween of a screen's opening or closing. The values used by each kind:
/// alphas From.x/To.x, Scale xyz, PositionAnchored xy, GraphicColor all four.
struct UiTweenDef {
    UiTweenKind Kind = UiTweenKind::CanvasGroupAlfa;
    /// The element it drives; the screen's root when empty.
    std::string Target;
    float Delay = 0.0f;
    float Duration = 0.0f;
    Nuvra::Platform::AnimationCurve Curve = Nuvra::Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec4 From{0.0f};
    glm::vec4 To{0.0f};
};

/// How the shop's speed bar shows a hero's speed: it moves Travel canvas units
/// from its place at speed 0 to FullSpeed (a hero speed, the drum's degrees per second).
struct SpeedBarDef {
    float FullSpeed = 11.0f;
    float Travel = 571.0f;
};

/// When a touch on the in-game screen is a swipe: once it has moved MinDistance
/// canvas units sideways (and more sideways than up or down).
struct SwipeDef {
    float MinDistance = 90.0f;
};

struct ScreenDef {
    std::string Name;
    UiElementDef Root;
    std::vector<UiTweenDef> Open;
    std::vector<UiTweenDef> Close;
    /// The shop's alone ("SpeedBar" in its entry; the defaults when absent).
    SpeedBarDef SpeedBar;
    /// The in-game screen's alone ("Swipe" in its entry; the defaults when absent).
    SwipeDef Swipe;
};

struct ScreenDefs {
    /// The canvas that holds the screens.
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    int SortOrder = 0;
    /// Keyed by screen name.
    std::map<std::string, ScreenDef, std::less<>> Screens;

    /// Null when there is no screen of that name.
    const ScreenDef* Find(std::string_view name) const;
};

/// What the screen's code needs of an element beside its rectangle.
enum class UiElementKind : std::uint8_t { Any, Button, Text, Image };

/// An element the screen's code needs: it must be there, with the part its kind says.
struct UiElementContract {
    std::string_view Name;
    UiElementKind Kind = UiElementKind::Any;
};

/// The elements one screen needs, checked in this order (the first fault is the one reported).
struct UiScreenContract {
    std::string_view Screen;
    std::vector<UiElementContract> Elements;
};

/// The screens the game builds; the file holds each of them and no other.
const std::vector<std::string_view>& ScreenNames();

/// Each contract names one of ScreenNames(); a screen without one needs no element.
LoadResult<ScreenDefs> LoadScreenDefs(const std::filesystem::path& file, std::span<const UiScreenContract> contracts);
LoadResult<ScreenDefs> LoadScreenDefsFromText(std::string_view text, const std::string& fileName,
                                              std::span<const UiScreenContract> contracts);

}  // namespace Nuvra::Games::Rolvex
