#pragma once
// Small builders for the local services' own screens, which draw over the
// game on canvases of their own, laid out at 1080x1920 reference pixels, and
// take the back key before it (platform/services/ServiceScreens.h).

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/services/ServiceScreens.h"

namespace Nuvra::Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Services::ServiceUi {

/// Above every game canvas; the dialog goes over the service screens.
inline constexpr int OverlaySortOrder = 30000;
inline constexpr int DialogSortOrder = 31000;

/// A canvas object that survives scene loads.
GameObject* MakeCanvas(const std::string& name, int sortOrder);
/// A child spanning `anchorMin`..`anchorMax` of its parent (fractions), inset by nothing.
GameObject* MakeArea(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax);
Image* MakePanel(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 const Color& color);
/// A text that does not catch the pointer, so taps reach what lies under it.
Text* MakeText(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
               const std::string& content, int fontSize);
/// `content` broken at spaces into lines of at most `maxChars` characters (a longer
/// word keeps a line of its own), as texts "Line 0".. centred in an area named `name`:
/// the toolkit draws a text on one line only.
GameObject* MakeWrappedText(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            const std::string& content, int fontSize, std::size_t maxChars, const Color& color);
/// The lines MakeWrappedText makes of `content`.
std::vector<std::string> WrapWords(const std::string& content, std::size_t maxChars);
/// A coloured button with a centred label.
Button* MakeButton(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   const std::string& label, const Color& color);

}  // namespace Nuvra::Platform::Services::ServiceUi
