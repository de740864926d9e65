#include "screens/SwipeSteering.h"

#include <algorithm>
#include <cmath>

#include "foundation/ui/NuvraButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunPause.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::PointerEventData;

namespace {
// A left tap moves the hero one lane up, a right tap one lane down.
constexpr int TopLane = 1;
constexpr int BottomLane = -1;
// At most two taps: one to take back the press's lane, one to go the swipe's way.
constexpr int MostTapsPerSwipe = 2;

const PlayerController* Hero() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->PlayerController() : nullptr;
}
}  // namespace

SwipeSteering::SwipeSteering(Nuvra::UI::NuvraButton& left, Nuvra::UI::NuvraButton& right, float minDistance,
                             RunPause* pause)
    : _left(&left), _right(&right), _pause(pause), _minDistance(minDistance) {}

void SwipeSteering::Awake() {
    for (Nuvra::Platform::Transform* at = &GetTransform(); at != nullptr && _canvas.Get() == nullptr;
         at = at->Parent()) {
        _canvas = at->GetGameObject().GetComponent<Nuvra::Platform::Canvas>();
    }
    for (Nuvra::UI::NuvraButton* half : {_left.Get(), _right.Get()}) {
        if (half == nullptr) continue;
        // Heard before the button's own press event, which steers: the lane is read before the tap.
        Listen<&SwipeSteering::OnPress>(half->OnPointerDown);
        Listen<&SwipeSteering::OnDrag>(half->OnPointerDrag);
        Listen<&SwipeSteering::OnRelease>(half->OnPointerUp);
    }
}

SwipeSteering::Touch* SwipeSteering::Find(int pointerId) {
    for (Touch& touch : _touches) {
        if (touch.down && touch.pointerId == pointerId) return &touch;
    }
    return nullptr;
}

float SwipeSteering::CanvasScale() const {
    const Nuvra::Platform::Canvas* canvas = _canvas.Get();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

void SwipeSteering::OnPress(const PointerEventData& event) {
    Touch* touch = Find(event.pointerId);
    if (touch == nullptr) {
        const auto free = std::find_if(_touches.begin(), _touches.end(), [](const Touch& t) { return !t.down; });
        if (free == _touches.end()) return;
        touch = &*free;
    }
    const PlayerController* hero = Hero();
    *touch = Touch{event.pointerId, true, false, event.position, hero != nullptr ? hero->CurrentLane() : 0};
}

void SwipeSteering::OnDrag(const PointerEventData& event) {
    if (Touch* touch = Find(event.pointerId)) Follow(*touch, event.position);
}

void SwipeSteering::OnRelease(const PointerEventData& event) {
    Touch* touch = Find(event.pointerId);
    if (touch == nullptr) return;
    // A flick whose moves never arrived still counts where it was let go.
    Follow(*touch, event.position);
    touch->down = false;
}

void SwipeSteering::Follow(Touch& touch, const glm::vec2& at) {
    if (touch.swiped) return;
    const glm::vec2 moved = (at - touch.from) / CanvasScale();
    if (std::abs(moved.x) < _minDistance || std::abs(moved.x) < std::abs(moved.y)) return;
    touch.swiped = true;
    // Screen pixels grow to the right: a swipe left steers as a left tap does, one lane up.
    Steer(moved.x < 0.0f ? +1 : -1, touch.laneAtPress);
}

void SwipeSteering::Steer(int lanesUp, int laneAtPress) {
    if (const RunPause* pause = _pause.Get(); pause != nullptr && pause->IsHeld()) return;
    InputManager* input = InputManager::Instance();
    if (input == nullptr) return;
    const int wanted = std::clamp(laneAtPress + lanesUp, BottomLane, TopLane);
    for (int tap = 0; tap < MostTapsPerSwipe; ++tap) {
        const PlayerController* hero = Hero();
        if (hero == nullptr) return;
        const int lane = hero->CurrentLane();
        if (lanesUp > 0 && lane < wanted) {
            input->TapLeftButton();
        } else if (lanesUp < 0 && lane > wanted) {
            input->TapRightButton();
        } else {
            return;
        }
    }
}

}  // namespace Nuvra::Games::Rolvex
