#include "foundation/ui/tween/TweenerAnimator.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace Nuvra::UI {
namespace {

int IndexOf(TweenerTags tag) { return static_cast<int>(tag); }

bool IsGrouped(TweenerTags tag) {
    return IndexOf(tag) >= IndexOf(TweenerTags::PANEL_OPEN) && IndexOf(tag) <= IndexOf(TweenerTags::CUSTOM_2);
}

}  // namespace

void TweenerAnimator::Awake() { Collect(GetGameObject(), true); }

void TweenerAnimator::Collect(Nuvra::Platform::GameObject& object, bool isOwnObject) {
    // Own active flags, not the hierarchy's: the answer must not depend on how
    // far an activation in progress has got when this runs.
    if (!isOwnObject && !object.ActiveSelf()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* tweener = dynamic_cast<Tweener*>(&object.ComponentAt(i));
        if (tweener == nullptr || !tweener->Enabled() || !IsGrouped(tweener->Tag())) continue;
        _tweenLists[static_cast<std::size_t>(IndexOf(tweener->Tag()))].push_back(tweener);
    }
    const Nuvra::Platform::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) Collect(transform.GetChild(i)->GetGameObject(), false);
}

const TweenerAnimator::TweenerList* TweenerAnimator::GetTweenerList(TweenerTags tweenerTag) const {
    if (!IsGrouped(tweenerTag)) return nullptr;
    return &_tweenLists[static_cast<std::size_t>(IndexOf(tweenerTag))];
}

void TweenerAnimator::Play(TweenerTags tagToPlay, TweenerFinishedAction onFinishedAction) {
    const TweenerList* list = GetTweenerList(tagToPlay);
    ROLVEX_ASSERT(list != nullptr, "only the grouped tags PANEL_OPEN to CUSTOM_2 can be played");
    if (list == nullptr) return;
    _playingList = list;
    _onFinishedAction = std::move(onFinishedAction);

    const TweenerFinishedAction countDown = TweenerFinishedAction::Bind<&TweenerAnimator::OnTweenerFinished>(this);
    bool started = false;
    for (const Nuvra::Platform::WeakRef<Tweener>& entry : *list) {
        Tweener* tweener = entry.Get();
        if (tweener == nullptr) continue;  // destroyed since the groups were made
        started = true;
        ++_playingCount;
        tweener->Play(countDown);
    }
    if (!started) {
        // Cleared before the call, so an action that starts another group keeps it.
        _playingList = nullptr;
        const TweenerFinishedAction action = _onFinishedAction;
        action();
    }
}

void TweenerAnimator::OnTweenerFinished() {
    --_playingCount;
    if (_playingCount != 0) return;
    // Cleared before the call, so an action that starts another group keeps it;
    // the copy keeps a callable alive that the action itself replaces.
    _playingList = nullptr;
    const TweenerFinishedAction action = _onFinishedAction;
    action();
}

void TweenerAnimator::Stop() {
    if (const TweenerList* list = _playingList) {
        for (const Nuvra::Platform::WeakRef<Tweener>& entry : *list) {
            if (Tweener* tweener = entry.Get()) tweener->Stop();
        }
        _playingList = nullptr;
    }
    _playingCount = 0;
    _onFinishedAction = {};
}

void TweenerAnimator::End() {
    if (const TweenerList* list = _playingList) {
        for (const Nuvra::Platform::WeakRef<Tweener>& entry : *list) {
            if (Tweener* tweener = entry.Get()) tweener->End();
        }
        _playingList = nullptr;
    }
    _playingCount = 0;
    _onFinishedAction = {};
}

void TweenerAnimator::Reset(TweenerTags tag) {
    const TweenerList* list = GetTweenerList(tag);
    ROLVEX_ASSERT(list != nullptr, "only the grouped tags PANEL_OPEN to CUSTOM_2 can be reset");
    if (list == nullptr) return;
    for (const Nuvra::Platform::WeakRef<Tweener>& entry : *list) {
        if (Tweener* tweener = entry.Get()) tweener->ResetToFrom();
    }
}

}  // namespace Nuvra::UI
