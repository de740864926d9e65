#pragma once
// A tween drives one value of its own object from a from-value to a to-value
// along a curve, after a delay, once or in a loop, in a frame task of its own.
// The designer's values are set while the object is still inactive (a
// template recipe builds it), before the tween finds its target at creation.

#include <cstdint>
#include <utility>

#include "platform/core/Component.h"
#include "platform/events/Delegate.h"
#include "platform/math/AnimationCurve.h"
#include "foundation/ui/tween/TweenerTags.h"

namespace Nuvra::UI {

/// Called when a tween or a group has finished. Binding a member function
/// (Bind<&T::Method>(object)) allocates nothing; the default does nothing.
using TweenerFinishedAction = Nuvra::Platform::Delegate<void()>;

class Tweener : public Nuvra::Platform::Behaviour {
public:
    TweenerTags Tag() const { return _tag; }
    void SetTag(TweenerTags tag) { _tag = tag; }
    /// Seconds of frame time to wait before moving; shown as the from-value.
    void SetDelay(float seconds) { _delay = seconds; }
    /// Seconds of one pass.
    void SetDuration(float seconds) { _duration = seconds; }
    /// Maps a pass's progress 0..1 to the weight shown; defaults to the line from 0 to 1.
    void SetAnimationCurve(Nuvra::Platform::AnimationCurve curve) { _animationCurve = std::move(curve); }
    /// Repeats passes until stopped (when the duration is positive).
    void SetLoop(bool loop) { _loop = loop; }
    /// Counts unscaled frame time instead: a screen's tweens play on while the game's time scale is 0.
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    /// Restarts from the from-value. On an inactive object it calls the action
    /// at once and plays nothing; otherwise the first step runs inside the call.
    void Play(TweenerFinishedAction onFinishedAction = {});
    /// Stops playing and shows the from-value; the finished action is dropped.
    void Stop();
    /// Stops playing and shows the to-value; the finished action is dropped.
    void End();
    /// Shows the from-value without stopping a running play.
    void ResetToFrom();

protected:
    Tweener() = default;

    /// Shows the value for `curveValue`: 0 is the from-value, 1 the to-value,
    /// and weights outside 0..1 extrapolate.
    virtual void EvaluateTween(float curveValue) = 0;

    void OnEnable() override;

    /// The play task: delay, then passes; ends on the exact to-value.
    Nuvra::Platform::Coroutine PlayAnimationCoroutine(TweenerFinishedAction onFinishedAction);

private:
    float FrameTime() const;

    TweenerTags _tag = TweenerTags::PLAY_ON_ENABLE;
    float _delay = 0.0f;
    float _duration = 0.0f;
    Nuvra::Platform::AnimationCurve _animationCurve = Nuvra::Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool _loop = false;
    bool _unscaledTime = false;
    Nuvra::Platform::CoroutineHandle _playAnimationCoroutine;
    // Counts plays, so a play started from inside a finished action keeps its handle.
    std::uint64_t _playCount = 0;
};

}  // namespace Nuvra::UI
