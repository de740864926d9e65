#pragma once
// The words on the ads block: "Ad in 3…", counting down the whole seconds
// until the interstitial comes, from each time the block is shown, so the dim
// never reads as a freeze. Rewritten only when the number changes, and without
// the heap.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Text;
}

namespace Nuvra::Games::Rolvex {

class AdCountdown : public Nuvra::Platform::Behaviour {
public:
    /// Counts `seconds` of frame time down on `text`; never shows less than 1.
    AdCountdown(Nuvra::Platform::Text& text, float seconds) : _text(&text), _seconds(seconds) {}

    /// The whole seconds shown now.
    int Shown() const { return _shown; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(int seconds);

    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _text;
    float _seconds;
    double _shownSince = 0.0;
    int _shown = 0;
};

}  // namespace Nuvra::Games::Rolvex
