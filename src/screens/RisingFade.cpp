/*
 * Each showing runs on one elapsed time: enabling resets it, Update turns it into a progress from
 * 0 to 1, and Place maps that to height and alpha until the object switches itself off.
 */
#include "screens/RisingFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Nuvra::Games::Rolvex {

void RisingFade::Awake() {
    // Place adds its offset to this stored position, so repeated showings do not creep upwards.
    if (const auto* rect = GetComponent<Nuvra::Platform::RectTransform>()) _rest = rect->AnchoredPosition();
}

void RisingFade::OnEnable() {
    _elapsed = 0.0f;
    Place(0.0f);
}

void RisingFade::OnDisable() { Place(0.0f); }

void RisingFade::Update() {
    _elapsed += Nuvra::Platform::Time::UnscaledDeltaTime();
    // A duration of zero or less counts as finished at once, which also avoids the division.
    const float progress = _seconds > 0.0f ? std::min(_elapsed / _seconds, 1.0f) : 1.0f;
    Place(progress);
    if (progress >= 1.0f) GetGameObject().SetActive(false);
}

void RisingFade::Place(float progress) {
    // Fast at first, settling at the top; fully seen for the first half, then gone.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    if (auto* rect = GetComponent<Nuvra::Platform::RectTransform>()) {
        rect->SetAnchoredPosition({_rest.x, _rest.y + _rise * eased});
    }
    if (auto* group = GetComponent<Nuvra::Platform::CanvasGroup>()) {
        group->SetAlpha(progress < 0.5f ? 1.0f : 1.0f - (progress - 0.5f) * 2.0f);
    }
}

}  // namespace Nuvra::Games::Rolvex
