#pragma once
// A short "you got it" flourish: each time its object is shown it rises a
// little and fades out, then hides itself, ready for the next showing. Needs a
// RectTransform and a CanvasGroup on the same object.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Nuvra::Games::Rolvex {

class RisingFade : public Nuvra::Platform::Behaviour {
public:
    /// `rise` canvas units upwards over `seconds` of unscaled time.
    RisingFade(float rise, float seconds) : _rise(rise), _seconds(seconds) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Place(float progress);

    float _rise;
    float _seconds;
    float _elapsed = 0.0f;
    glm::vec2 _rest{0.0f};
};

}  // namespace Nuvra::Games::Rolvex
