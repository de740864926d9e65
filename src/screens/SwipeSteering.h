#pragma once
// Swipes on the in-game screen's two lane buttons: a horizontal swipe steers
// in its own direction wherever it starts. A press has already steered towards
// its half by the time a finger moves, so a swipe that goes the other way takes
// that back: the gesture ends one lane from where the hero was when the finger
// landed, towards the swipe. One swipe per touch; a touch that stays put is a
// tap and nothing more.

#include <array>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Canvas;
struct PointerEventData;
}  // namespace Nuvra::Platform

namespace Nuvra::UI {
class NuvraButton;
}

namespace Nuvra::Games::Rolvex {

class RunPause;

class SwipeSteering : public Nuvra::Platform::Behaviour {
public:
    /// A touch becomes a swipe once it has moved `minDistance` canvas units
    /// sideways, and more sideways than up or down. While `pause` holds the run, swipes steer nothing.
    SwipeSteering(Nuvra::UI::NuvraButton& left, Nuvra::UI::NuvraButton& right, float minDistance,
                  RunPause* pause = nullptr);

protected:
    void Awake() override;

private:
    struct Touch {
        int pointerId = 0;
        bool down = false;
        bool swiped = false;
        glm::vec2 from{0.0f};
        int laneAtPress = 0;
    };

    void OnPress(const Nuvra::Platform::PointerEventData& event);
    void OnDrag(const Nuvra::Platform::PointerEventData& event);
    void OnRelease(const Nuvra::Platform::PointerEventData& event);
    void Follow(Touch& touch, const glm::vec2& at);
    void Steer(int lanesUp, int laneAtPress);
    Touch* Find(int pointerId);
    float CanvasScale() const;

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _left;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _right;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Canvas> _canvas;
    Nuvra::Platform::WeakRef<RunPause> _pause;
    float _minDistance;
    // The mouse and every finger the backends follow; fixed, so a touch allocates nothing.
    std::array<Touch, 11> _touches{};
};

}  // namespace Nuvra::Games::Rolvex
