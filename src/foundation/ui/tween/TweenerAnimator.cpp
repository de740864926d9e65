#include "foundation/ui/tween/TweenerAnimator.h"

#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace Nuvra::UI {
namespace {

int IndexOf(TweenerTags tag) { return static_cast<int>(tag); }

bool IsGrouped(TweenerTags tag) {
    return IndexOf(tag) >= IndexOf(TweenerTags::PANEL_OPEN) && IndexOf(tag) <= IndexOf(TweenerTags::CUSTOM_2);
}

}  // namespace

void TweenerAnimator::Awake() {
    Collect(GetGameObject(), true);
    // Made once: the tweens hold pointers to their members.
    for (std::size_t tag = 0; tag < _tweenLists.size(); ++tag) {
        _members[tag].assign(_tweenLists[tag].size(), Member{this, false});
    }
}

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
    const auto tag = static_cast<std::size_t>(IndexOf(tagToPlay));
    _playingLists[tag] = true;
    _onFinishedAction = std::move(onFinishedAction);

    // A tween that finishes inside its own Play counts down at once; the group
    // can only be done once every tween of the list has been started.
    const bool wasStarting = std::exchange(_starting, true);
    std::vector<Member>& members = _members[tag];
    for (std::size_t i = 0; i < list->size(); ++i) {
        Tweener* tweener = (*list)[i].Get();
        if (tweener == nullptr) continue;  // destroyed since the groups were made
        Member& member = members[i];
        // A tween played again drops its earlier action, so it still counts once.
        if (!member.playing) ++_playingCount;
        member.playing = true;
        tweener->Play(TweenerFinishedAction::Bind<&Member::OnTweenerFinished>(&member));
    }
    _starting = wasStarting;
    if (!_starting) FinishWhenNoneLeft();
}

void TweenerAnimator::OnTweenerFinished(Member& member) {
    if (!member.playing) return;
    member.playing = false;
    --_playingCount;
    if (!_starting) FinishWhenNoneLeft();
}

void TweenerAnimator::FinishWhenNoneLeft() {
    if (_playingCount != 0) return;
    _playingLists.fill(false);
    // Taken before the call, so an action that starts another group keeps that
    // group's action; the local keeps alive a callable the action replaces.
    const TweenerFinishedAction action = std::exchange(_onFinishedAction, {});
    action();
}

void TweenerAnimator::Stop() { Halt(&Tweener::Stop); }

void TweenerAnimator::End() { Halt(&Tweener::End); }

void TweenerAnimator::Halt(void (Tweener::*halt)()) {
    // Every tween of every group played since idle, finished ones too, so each
    // shows the same end whichever tween was still running.
    for (std::size_t tag = 0; tag < _tweenLists.size(); ++tag) {
        if (!_playingLists[tag]) continue;
        for (std::size_t i = 0; i < _tweenLists[tag].size(); ++i) {
            _members[tag][i].playing = false;
            if (Tweener* tweener = _tweenLists[tag][i].Get()) (tweener->*halt)();
        }
    }
    _playingLists.fill(false);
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
