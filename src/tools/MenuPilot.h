#pragma once
// Plays the game's screens without a person: it taps the start button on the
// main menu (a player first claims the daily reward when it is there, watching
// its video if it has one) and, on the game-over screen, the continue (a player
// takes it when offered, and the run goes on), the reward video (when offered
// and asked to) and then the main-menu button. A paused run it resumes only
// once the window has its focus back, as a person who came back would. As a player, it also goes to the
// shop when the menu marks a hero as affordable, browses right to the first
// hero it can buy, buys it, answers the rate-us prompt "no" and goes back. Its taps are pointer presses and
// releases queued into the event system, so they take the path a finger's
// do: a button covered by something else (an ad, the ads-block overlay, a
// dialog) cannot be tapped, and the pilot waits until it is uncovered,
// closing a full-screen ad once it has run to its end, as a player would.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/PilotTargets.h"

// The panels' and buttons' types come declared with the targets.
namespace Nuvra::Platform {
class Graphic;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

class MenuPilot : public Nuvra::Platform::Behaviour {
public:
    enum class Style : std::uint8_t {
        /// Looks at each screen for a moment, as a player would, and takes every reward video offered.
        Player,
        /// Taps through at once and never takes a video: a run starts again right after each game over.
        Quick,
        /// Goes from the main menu to the shop and stays there (pictures of the shop).
        ShopWindow,
    };

    MenuPilot(PilotTargets targets, Style style);

    /// A steering tap on the in-game screen's left (+1) or right (-1) half, with a finger of its
    /// own: pressed now, released a frame later. Nothing while that half cannot be reached.
    void TapLane(int direction);

    /// Taps queued since the launch, by what they were meant for.
    std::uint64_t StartTaps() const { return _startTaps; }
    std::uint64_t RewardTaps() const { return _rewardTaps; }
    std::uint64_t ContinueTaps() const { return _continueTaps; }
    /// Taps on the pause screen's resume button.
    std::uint64_t ResumeTaps() const { return _resumeTaps; }
    std::uint64_t MainMenuTaps() const { return _mainMenuTaps; }
    std::uint64_t DailyTaps() const { return _dailyTaps; }
    /// The shop's way in, its arrows and back button.
    std::uint64_t ShopTaps() const { return _shopTaps; }
    /// Taps on the buy button of a hero it could pay for.
    std::uint64_t BuyTaps() const { return _buyTaps; }
    /// Answers to the rate-us prompt.
    std::uint64_t RateUsTaps() const { return _rateUsTaps; }
    /// Full-screen ads it closed with their close button once they had run to their end.
    std::uint64_t AdsClosed() const { return _adsClosed; }

protected:
    void Start() override;
    void Update() override;

private:
    /// One finger: a press queued now at a screen point, its release queued at the next Lift().
    struct Finger {
        int pointer = 0;
        bool held = false;
        glm::vec2 at{0.0f};  // window pixels of the held press
        void Press(const glm::vec2& screenPoint);
        /// True when it let a press go.
        bool Lift();
    };

    void OnMainMenuOpen();
    void OnGameOverOpen();
    void OnPauseOpen();
    /// On the pause screen: resumes once the window has the focus.
    void Resume();
    /// One look at the shop: buys the shown hero when it can, else browses on or leaves.
    void Shop();
    /// Queues a press on the button's centre when the pointer would reach it there.
    bool Tap(Nuvra::UI::NuvraButton* button);
    static const Nuvra::Platform::Graphic* TouchedAt(const Nuvra::UI::NuvraButton* button, glm::vec2& centre);
    void CloseFinishedAd(const Nuvra::Platform::Graphic& cover);
    /// Closes a finished full-screen ad lying over `button`, touching nothing else.
    void CloseAdOver(const Nuvra::UI::NuvraButton* button);
    /// The Player's turn on the main menu before PLAY; true while it is not done.
    bool ClaimDaily();
    static bool IsOpen(const Nuvra::UI::NuvraPanel* panel);

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraPanel> _mainMenu;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraPanel> _gameOver;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _start;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _goToMainMenu;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _reward;
    Nuvra::Platform::WeakRef<PanelShop> _shop;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _canBuy;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopRight;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopBuy;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopBack;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraPanel> _rateUs;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _rateUsNo;
    Style _style;
    float _wait = 0.0f;           // unscaled seconds before the next look
    bool _rewardTried = false;    // on this showing of the game-over screen
    bool _continueTried = false;  // likewise
    bool _shopVisited = false;    // since the last game over: one visit, then PLAY
    bool _shopping = false;       // in the shop, still looking for a hero to buy
    int _browsed = 0;             // heroes looked at on this visit
    Finger _buttons;              // the screens' buttons
    Finger _steering;             // the in-game screen's halves
    std::uint64_t _startTaps = 0;
    std::uint64_t _rewardTaps = 0;
    std::uint64_t _mainMenuTaps = 0;
    std::uint64_t _adsClosed = 0;
    std::uint64_t _dailyTaps = 0;
    bool _dailyTried = false;  // on this showing of the main menu
    Nuvra::Platform::WeakRef<DailyGemsController> _daily;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _dailyClaim;
    std::uint64_t _shopTaps = 0;
    std::uint64_t _buyTaps = 0;
    std::uint64_t _rateUsTaps = 0;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapLeft;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapRight;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _continue;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraPanel> _pause;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _pauseResume;
    Nuvra::Platform::WeakRef<const Rolvex::RunPause> _runPause;
    std::uint64_t _continueTaps = 0;
    std::uint64_t _resumeTaps = 0;
};

}  // namespace Nuvra::Games::Rolvex
