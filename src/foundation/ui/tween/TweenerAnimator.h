#pragma once
// Plays the tweens below one object together, by tag. The groups are made once,
// at creation, from the tweens then present on the object and its active
// descendants (object first, then depth first in child order); tweens added or
// enabled later, and PLAY_ON_ENABLE tweens, are never grouped.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "foundation/ui/tween/Tweener.h"

namespace Nuvra::UI {

class TweenerAnimator : public Nuvra::Platform::Behaviour {
public:
    using TweenerList = std::vector<Nuvra::Platform::WeakRef<Tweener>>;

    /// Plays every tween of the group (tags PANEL_OPEN to CUSTOM_2). The action
    /// replaces any earlier one and runs once, when every tween played since the
    /// animator was last idle has finished: inside the call when none is left.
    void Play(TweenerTags tagToPlay, TweenerFinishedAction onFinishedAction = {});
    /// Shows the from-values of every group played since idle; the action is dropped.
    void Stop();
    /// Shows the to-values of every group played since idle; the action is dropped.
    void End();
    /// Shows the from-values of the tag's group without stopping anything.
    void Reset(TweenerTags tag);
    /// The tag's group, or null for PLAY_ON_ENABLE (never grouped).
    const TweenerList* GetTweenerList(TweenerTags tweenerTag) const;

protected:
    void Awake() override;

private:
    // The finished action handed to one grouped tween, so the animator knows
    // which tween ended and counts a tween played again only once.
    struct Member {
        TweenerAnimator* animator = nullptr;
        bool playing = false;
        void OnTweenerFinished() { animator->OnTweenerFinished(*this); }
    };

    static constexpr int TagCount = 7;
    void Collect(Nuvra::Platform::GameObject& object, bool isOwnObject);
    void OnTweenerFinished(Member& member);
    void FinishWhenNoneLeft();
    void Halt(void (Tweener::*halt)());

    // Indexed by tag value; the PLAY_ON_ENABLE slot stays empty and unused.
    std::array<TweenerList, TagCount> _tweenLists;
    std::array<std::vector<Member>, TagCount> _members;  // one per entry of _tweenLists, never resized
    std::array<bool, TagCount> _playingLists{};  // groups played since the animator was last idle
    int _playingCount = 0;  // members playing
    bool _starting = false;
    TweenerFinishedAction _onFinishedAction;
};

}  // namespace Nuvra::UI
