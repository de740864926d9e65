#pragma once
// Shared set-up of the tween tests: objects built inactive by a recipe and
// then activated, as templates build them, and fades on canvas groups whose
// alpha reads back the weight a tween shows (from 0 to 1 unless told).

#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/ui/CanvasGroup.h"
#include "support/HeadlessFixture.h"
#include "foundation/ui/tween/TweenerCanvasGroupAlfa.h"

namespace RolvexTest {

inline constexpr float Step = 1.0f / 60.0f;

/// Counts the calls of a finished action.
struct FinishCounter {
    int calls = 0;
    void Hit() { ++calls; }
    Nuvra::UI::TweenerFinishedAction Action() {
        return Nuvra::UI::TweenerFinishedAction::Bind<&FinishCounter::Hit>(this);
    }
};

struct Fade {
    Nuvra::UI::TweenerTags tag = Nuvra::UI::TweenerTags::CUSTOM_1;
    float delay = 0.0f;
    float duration = 0.0f;
    bool loop = false;
    float from = 0.0f;
    float to = 1.0f;
    Nuvra::Platform::AnimationCurve curve = Nuvra::Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

class TweenFixture : public HeadlessFixture {
protected:
    // One frame first, so frame time is one step from the first Play on.
    TweenFixture() { Frames(1); }

    static Nuvra::Platform::GameObject* Build(std::function<void(Nuvra::Platform::GameObject&)> recipe) {
        return Nuvra::Platform::Template("built", std::move(recipe)).Instantiate();
    }

    /// Adds a fade (and the canvas group it drives, when missing) to `object`.
    static Nuvra::UI::TweenerCanvasGroupAlfa* AddFade(Nuvra::Platform::GameObject& object, const Fade& fade) {
        if (object.GetComponent<Nuvra::Platform::CanvasGroup>() == nullptr) {
            object.AddComponent<Nuvra::Platform::CanvasGroup>();
        }
        auto* tweener = object.AddComponent<Nuvra::UI::TweenerCanvasGroupAlfa>();
        tweener->SetTag(fade.tag);
        tweener->SetDelay(fade.delay);
        tweener->SetDuration(fade.duration);
        tweener->SetLoop(fade.loop);
        tweener->SetFrom(fade.from);
        tweener->SetTo(fade.to);
        tweener->SetAnimationCurve(fade.curve);
        return tweener;
    }

    static float AlphaOf(const Nuvra::Platform::Component& component) {
        return component.GetComponent<Nuvra::Platform::CanvasGroup>()->Alpha();
    }
};

}  // namespace RolvexTest
