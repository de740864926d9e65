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

    /// Plays every tween of the group (tags PANEL_OPEN to CUSTOM_2); the action
    /// runs once the count of unfinished tweens is back to 0, at once for an
    /// empty group. Stop or End a playing group first: the count is not cleared.
    void Play(TweenerTags tagToPlay, TweenerFinishedAction onFinishedAction = {});
    /// Shows every from-value of the playing group and drops its action.
    void Stop();
    /// Shows every to-value of the playing group and drops its action.
    void End();
    /// Shows the from-values of the tag's group without stopping anything.
    void Reset(TweenerTags tag);
    /// The tag's group, or null for PLAY_ON_ENABLE (never grouped).
    const TweenerList* GetTweenerList(TweenerTags tweenerTag) const;
    /// Counts one tween of the playing group down; handed to each tween it plays.
    void OnTweenerFinished();

protected:
    void Awake() override;

private:
    static constexpr int TagCount = 7;
    void Collect(Nuvra::Platform::GameObject& object, bool isOwnObject);

    // Indexed by tag value; the PLAY_ON_ENABLE slot stays empty and unused.
    std::array<TweenerList, TagCount> _tweenLists;
    int _playingCount = 0;
    const TweenerList* _playingList = nullptr;
    TweenerFinishedAction _onFinishedAction;
};

}  // namespace Nuvra::UI
