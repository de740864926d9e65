/*
 * Caches the object's transform and tween animator at creation, then plays its crash tweens on
 * request; the finish callback bound at play time resets them, and without an animator the calls
 * do nothing.
 */
#include "gameplay/Obstacle.h"

#include "foundation/ui/tween/TweenerAnimator.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::TweenerFinishedAction;
using Nuvra::UI::TweenerTags;

void Obstacle::Awake() {
    Transform = &GetTransform();
    TweenerAnimator = GetComponent<Nuvra::UI::TweenerAnimator>();
}

void Obstacle::PlayAnimationCustom1() {
    if (TweenerAnimator == nullptr) return;
    TweenerAnimator->Play(TweenerTags::CUSTOM_1, TweenerFinishedAction::Bind<&Obstacle::OnCustom1Finished>(this));
}

void Obstacle::StopAnimationCustom1() {
    if (TweenerAnimator != nullptr) TweenerAnimator->Stop();
}

void Obstacle::OnCustom1Finished() {
    if (TweenerAnimator != nullptr) TweenerAnimator->Reset(TweenerTags::CUSTOM_1);
}

}  // namespace Nuvra::Games::Rolvex
