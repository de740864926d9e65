#pragma once
// A screen that exercises the user-interface toolkit by hand: buttons with
// their colour states, a disabled one, texts in every alignment, nested group
// transparency and a click counter; or one of the game's screens built from
// its layout, shown open over a plain background, to look at the layout.

#include <string>

#include "definitions/ScreenDefs.h"

namespace Nuvra::Games::Rolvex {

inline constexpr const char* UiTestSceneName = "UiTestScene";

/// Makes the test screen loadable by name: the toolkit's own when `screen` is
/// empty, else that screen of `screens` (which must outlive the scene).
void RegisterUiTestScene(const ScreenDefs* screens = nullptr, std::string screen = {});

}  // namespace Nuvra::Games::Rolvex
