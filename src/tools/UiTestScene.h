#pragma once
// A screen that exercises the user-interface toolkit by hand: buttons with
// their colour states, a disabled one, texts in every alignment, nested group
// transparency and a click counter; or one of the game's screens built from
// its layout, shown open over a plain background, to look at the layout; or
// one of the platform's own screens (ServiceScreensPreview).

#include <string>

#include "definitions/ScreenDefs.h"
#include "platform/services/GameServiceCatalogue.h"

namespace Nuvra::Games::Rolvex {

inline constexpr const char* UiTestSceneName = "UiTestScene";

/// Makes the test screen loadable by name: the toolkit's own when `screen` is
/// empty, else that platform screen or that screen of `screens` (both of which,
/// with `catalogue`, must outlive the scene).
void RegisterUiTestScene(const ScreenDefs* screens = nullptr, std::string screen = {},
                         const Nuvra::Platform::Services::GameServiceCatalogue* catalogue = nullptr);

}  // namespace Nuvra::Games::Rolvex
