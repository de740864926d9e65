#include "foundation/ui/tween/Tweener.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Nuvra::UI {

using Nuvra::Platform::Coroutine;
using Nuvra::Platform::NextFrame;
using Nuvra::Platform::Time;

void Tweener::Play(TweenerFinishedAction onFinishedAction) {
    Stop();
    if (!GetGameObject().ActiveInHierarchy()) {
        onFinishedAction();
        return;
    }
    const std::uint64_t play = ++_playCount;
    const Nuvra::Platform::CoroutineHandle handle = StartCoroutine(PlayAnimationCoroutine(std::move(onFinishedAction)));
    // A finished action run inside the first step may have started a newer play.
    if (play == _playCount) _playAnimationCoroutine = handle;
}

void Tweener::Stop() {
    if (_playAnimationCoroutine) StopCoroutine(_playAnimationCoroutine);
    _playAnimationCoroutine = {};
    EvaluateTween(0.0f);
}

void Tweener::End() {
    if (_playAnimationCoroutine) StopCoroutine(_playAnimationCoroutine);
    _playAnimationCoroutine = {};
    EvaluateTween(1.0f);
}

void Tweener::ResetToFrom() { EvaluateTween(0.0f); }

void Tweener::OnEnable() {
    if (_tag == TweenerTags::PLAY_ON_ENABLE) Play();
}

float Tweener::FrameTime() const { return _unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime(); }

Coroutine Tweener::PlayAnimationCoroutine(TweenerFinishedAction onFinishedAction) {
    float timer = 0.0f;
    while (timer < _delay) {
        timer += FrameTime();
        co_await NextFrame{};
    }
    // The last delay frame's overshoot carries into the pass, which starts now.
    timer -= _delay;
    for (;;) {
        // Evaluated before the timer advances: progress 0 shows first, 1 never from the curve.
        while (timer < _duration) {
            EvaluateTween(_animationCurve.Evaluate(timer / _duration));
            timer += FrameTime();
            co_await NextFrame{};
        }
        timer -= _duration;
        if (!_loop || !(_duration > 0.0f)) break;
        // Passes wholly inside one long frame are skipped at once, so a tiny
        // duration cannot spin here.
        if (timer >= _duration) timer = std::fmod(timer, _duration);
    }
    EvaluateTween(1.0f);
    onFinishedAction();
}

}  // namespace Nuvra::UI
