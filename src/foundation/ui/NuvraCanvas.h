#pragma once
// The base of the one canvas that holds the screens: the scene singleton of
// the concrete canvas type, through which every part reaches the screens.

#include "foundation/SceneSingleton.h"

namespace Nuvra::UI {

/// `T` is the concrete canvas; only a deriving canvas can be made.
template <typename T>
class NuvraCanvas : public Nuvra::DesignPatterns::SceneSingleton<T> {
protected:
    NuvraCanvas() = default;
};

}  // namespace Nuvra::UI
