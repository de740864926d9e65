/*
 * Works out the seconds left from the time since the last enabling, so no rounding builds up from
 * frame to frame, and touches the text only through Show.
 */
#include "screens/AdCountdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Time;

void AdCountdown::OnEnable() {
    // Frame time, as the wait before the interstitial counts it.
    _shownSince = Time::ElapsedTime();
    // Update never yields less than 1, so 0 forces the text to be written on each enabling.
    _shown = 0;
    Update();
}

void AdCountdown::Update() {
    const double left = _seconds - (Time::ElapsedTime() - _shownSince);
    // Of 3 seconds, 0.2 gone leaves 2.8 and shows 3; 3.5 gone leaves -0.5, which is held at 1.
    const int seconds = std::max(1, static_cast<int>(std::ceil(left)));
    if (seconds != _shown) Show(seconds);
}

void AdCountdown::Show(int seconds) {
    _shown = seconds;
    Nuvra::Platform::Text* text = _text.Get();
    if (text == nullptr) return;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "Ad in %d\u2026", seconds);
    text->SetContent(buffer);
}

}  // namespace Nuvra::Games::Rolvex
