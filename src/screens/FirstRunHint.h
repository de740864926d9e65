#pragma once
// The first runs' lesson on the in-game screen: "TAP LEFT" over the left half
// and "TAP RIGHT" over the right one, each going once the player has steered
// that way, until both ways are learned. Learned is remembered in the
// preferences (not the save record), so the hint never shows again, across
// restarts. It takes no pointer: taps reach the lane buttons under it.
//
// The preference is written when the run ends, or when the game is paused or
// quits during it: moments the game saves anyway, so steering allocates nothing.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class CanvasGroup;
class GameObject;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

class FirstRunHint : public Nuvra::Platform::Behaviour {
public:
    /// The preferences key that holds "1" once both ways are learned.
    static constexpr std::string_view LearnedKey = "LaneHintLearned";

    /// `left` and `right` are the two halves' hints, children of this object.
    FirstRunHint(Nuvra::Platform::GameObject& left, Nuvra::Platform::GameObject& right);

    /// Both ways learned, in this session or an earlier one.
    bool Learned() const { return _leftLearned && _rightLearned; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnInputLeft();
    void OnInputRight();
    void OnEndGame() { Remember(false); }
    void ShowHalves();
    /// Writes the preference once learned; `now` saves the store at once (the game is leaving).
    void Remember(bool now);

    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _left;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _right;
    Nuvra::Platform::WeakRef<Nuvra::Platform::CanvasGroup> _group;
    bool _leftLearned = false;
    bool _rightLearned = false;
    bool _remembered = false;
    float _pulse = 0.0f;
};

}  // namespace Nuvra::Games::Rolvex
