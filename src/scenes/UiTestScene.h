#pragma once
// A screen that exercises the user-interface toolkit by hand: buttons with
// their colour states, a disabled one, texts in every alignment, nested group
// transparency and a click counter.

namespace Nuvra::Games::Rolvex {

inline constexpr const char* UiTestSceneName = "UiTestScene";

/// Makes the test screen loadable by name.
void RegisterUiTestScene();

}  // namespace Nuvra::Games::Rolvex
