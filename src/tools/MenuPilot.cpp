#include "tools/MenuPilot.h"

#include "economy/DailyGemsController.h"
#include "economy/PlayerSelection.h"
#include "gameplay/RunPause.h"
#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/NuvraPanel.h"
#include "platform/backend/simulated/AdViews.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Pointer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "screens/PanelShop.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;
using Nuvra::UI::NuvraPanel;

namespace {
// Fingers of their own, so the pilot's presses never pair with the mouse's or each other's.
constexpr int PilotPointer = 9;
constexpr int SteeringPointer = 8;
// How long a player looks at a screen before tapping.
constexpr float MenuLook = 0.6f;
constexpr float GameOverLook = 1.2f;
// After a video: the result reaches the screen, then the player moves on.
constexpr float AfterVideoLook = 0.8f;
// Between taps in the shop: the hero turns and the camera glides there.
constexpr float ShopLook = 0.4f;
// Back at the window, a player finds the pause screen before resuming.
constexpr float PauseLook = 0.5f;
}  // namespace

MenuPilot::MenuPilot(PilotTargets targets, Style style)
    : _mainMenu(targets.MainMenu),
      _gameOver(targets.GameOver),
      _start(targets.Start),
      _goToMainMenu(targets.GoToMainMenu),
      _reward(targets.Reward),
      _shop(targets.Shop),
      _shopButton(targets.ShopButton),
      _canBuy(targets.CanBuy),
      _shopRight(targets.ShopRight),
      _shopBuy(targets.ShopBuy),
      _shopBack(targets.ShopBack),
      _rateUs(targets.RateUs),
      _rateUsNo(targets.RateUsNo),
      _style(style),
      _daily(targets.Daily),
      _dailyClaim(targets.DailyClaim),
      _tapLeft(targets.TapLeft),
      _tapRight(targets.TapRight),
      _continue(targets.Continue),
      _pause(targets.Pause),
      _pauseResume(targets.PauseResume),
      _runPause(targets.RunPause) {
    _buttons.pointer = PilotPointer;
    _steering.pointer = SteeringPointer;
}

void MenuPilot::Finger::Press(const glm::vec2& screenPoint) {
    at = {screenPoint.x, static_cast<float>(Nuvra::Platform::Screen::Height()) - screenPoint.y};
    Nuvra::Platform::EventSystem::QueuePointer({Nuvra::Platform::PointerKind::Press, at.x, at.y, pointer}, pointer);
    held = true;
}

bool MenuPilot::Finger::Lift() {
    if (!held) return false;
    Nuvra::Platform::EventSystem::QueuePointer({Nuvra::Platform::PointerKind::Release, at.x, at.y, pointer}, pointer);
    held = false;
    return true;
}

// What a finger on the button's centre would touch there, and where that is; null when the
// button is not on screen.
const Nuvra::Platform::Graphic* MenuPilot::TouchedAt(const NuvraButton* button, glm::vec2& centre) {
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) return nullptr;
    const auto* rect = button->GetComponent<Nuvra::Platform::RectTransform>();
    if (rect == nullptr) return nullptr;
    centre = rect->ScreenRect().Center();
    return Nuvra::Platform::EventSystem::Raycast(centre);
}

void MenuPilot::TapLane(int direction) {
    const NuvraButton* half = direction > 0 ? _tapLeft.Get() : _tapRight.Get();
    glm::vec2 centre{0.0f};
    const Nuvra::Platform::Graphic* hit = TouchedAt(half, centre);
    if (_steering.held || hit == nullptr || !hit->GetTransform().IsChildOf(half->GetTransform())) return;
    _steering.Press(centre);
}

void MenuPilot::Start() {
    if (NuvraPanel* menu = _mainMenu.Get()) Listen<&MenuPilot::OnMainMenuOpen>(menu->OnOpen);
    if (NuvraPanel* gameOver = _gameOver.Get()) Listen<&MenuPilot::OnGameOverOpen>(gameOver->OnOpen);
    if (NuvraPanel* pause = _pause.Get()) Listen<&MenuPilot::OnPauseOpen>(pause->OnOpen);
}

void MenuPilot::OnMainMenuOpen() {
    _dailyTried = false;
    _wait = _style == Style::Player ? MenuLook : 0.0f;
}

void MenuPilot::OnPauseOpen() { _wait = _style == Style::Quick ? 0.0f : PauseLook; }

void MenuPilot::Resume() {
    // Away from the window nobody taps: the run stays paused.
    const Rolvex::RunPause* pause = _runPause.Get();
    if (pause != nullptr && !pause->HasFocus()) {
        _wait = _style == Style::Quick ? 0.0f : PauseLook;
        return;
    }
    if (Tap(_pauseResume.Get())) ++_resumeTaps;
}

void MenuPilot::OnGameOverOpen() {
    _rewardTried = false;
    _continueTried = false;
    _shopVisited = false;
    _wait = _style == Style::Player ? GameOverLook : 0.0f;
}

bool MenuPilot::IsOpen(const NuvraPanel* panel) {
    return panel != nullptr && panel->GetGameObject().ActiveInHierarchy() &&
           panel->CurrentState() == NuvraPanel::State::Open;
}

bool MenuPilot::Tap(NuvraButton* button) {
    glm::vec2 centre{0.0f};
    // Only what a finger at that point would reach: covered buttons wait.
    const Nuvra::Platform::Graphic* hit = TouchedAt(button, centre);
    if (hit == nullptr) return false;
    if (!hit->GetTransform().IsChildOf(button->GetTransform())) {
        CloseFinishedAd(*hit);
        return false;
    }
    _buttons.Press(centre);
    return true;
}

// A full-screen ad in a window waits for its close button; a player watches it to its end, then closes it.
void MenuPilot::CloseFinishedAd(const Nuvra::Platform::Graphic& cover) {
    const Nuvra::Platform::Transform* root = &cover.GetTransform();
    while (root->Parent() != nullptr) root = root->Parent();
    const auto* ad = root->GetGameObject().GetComponent<Nuvra::Platform::Services::FullScreenAdView>();
    if (ad == nullptr || ad->Elapsed() < static_cast<double>(ad->GetSettings().length)) return;
    _buttons.Press(ad->CloseButtonRect().Center());
    ++_adsClosed;
}

void MenuPilot::CloseAdOver(const NuvraButton* button) {
    glm::vec2 centre{0.0f};
    const Nuvra::Platform::Graphic* hit = TouchedAt(button, centre);
    if (hit != nullptr && !hit->GetTransform().IsChildOf(button->GetTransform())) CloseFinishedAd(*hit);
}

bool MenuPilot::ClaimDaily() {
    if (_style != Style::Player) return false;
    NuvraButton* claim = _dailyClaim.Get();
    if (!_dailyTried && claim != nullptr && claim->GetGameObject().ActiveInHierarchy()) {
        if (Tap(claim)) {
            _dailyTried = true;
            ++_dailyTaps;
            _wait = AfterVideoLook;
        }
        return true;
    }
    // The claim's video is on its way or playing: no PLAY under it; its end is closed as any ad's.
    const DailyGemsController* daily = _daily.Get();
    if (daily == nullptr || !daily->WaitingForVideo()) return false;
    CloseAdOver(_start.Get());
    return true;
}

void MenuPilot::Update() {
    _steering.Lift();
    // A frame after the press: a quick tap, which the button reports as a click.
    if (_buttons.Lift()) return;
    _wait -= Nuvra::Platform::Time::UnscaledDeltaTime();
    if (_wait > 0.0f) return;
    if (IsOpen(_pause.Get())) {
        Resume();
        return;
    }
    if (IsOpen(_gameOver.Get())) {
        NuvraButton* revive = _continue.Get();
        if (_style == Style::Player && !_continueTried && revive != nullptr &&
            revive->GetGameObject().ActiveInHierarchy()) {
            if (Tap(revive)) {
                _continueTried = true;
                ++_continueTaps;
                _wait = AfterVideoLook;
            }
            return;
        }
        NuvraButton* reward = _reward.Get();
        if (_style == Style::Player && !_rewardTried && reward != nullptr &&
            reward->GetGameObject().ActiveInHierarchy()) {
            if (Tap(reward)) {
                _rewardTried = true;
                ++_rewardTaps;
                _wait = AfterVideoLook;
            }
            return;
        }
        if (Tap(_goToMainMenu.Get())) ++_mainMenuTaps;
        return;
    }
    // Over the shop after a purchase.
    if (IsOpen(_rateUs.Get())) {
        if (Tap(_rateUsNo.Get())) ++_rateUsTaps;
        _wait = _style == Style::Player ? ShopLook : 0.0f;
        return;
    }
    if (IsOpen(_shop.Get())) {
        if (_style != Style::ShopWindow) Shop();
        return;
    }
    if (!IsOpen(_mainMenu.Get())) return;
    if (_style == Style::ShopWindow) {
        if (!_shopVisited && Tap(_shopButton.Get())) {
            ++_shopTaps;
            _shopVisited = true;
        }
        return;
    }
    if (ClaimDaily()) return;
    const Nuvra::Platform::GameObject* canBuy = _canBuy.Get();
    if (_style == Style::Player && !_shopVisited && canBuy != nullptr && canBuy->ActiveInHierarchy() &&
        _shop.Get() != nullptr) {
        if (Tap(_shopButton.Get())) {
            ++_shopTaps;
            _shopVisited = true;
            _shopping = true;
            _browsed = 0;
            _wait = ShopLook;
        }
        return;
    }
    if (Tap(_start.Get())) ++_startTaps;
}

void MenuPilot::Shop() {
    _wait = _style == Style::Player ? ShopLook : 0.0f;
    const PanelShop* shop = _shop.Get();
    const PlayerSelection* selection = PlayerSelection::Instance();
    if (_shopping && shop != nullptr && selection != nullptr) {
        const int hero = shop->SelectedHeroIndex();
        if (!shop->IsHeroBought(hero) && shop->CanPayHero(hero)) {
            if (Tap(_shopBuy.Get())) {
                ++_buyTaps;
                _shopping = false;
            }
            return;
        }
        // Once round the ring at most: the marker may have gone since the menu.
        if (_browsed < selection->HeroesCount()) {
            if (Tap(_shopRight.Get())) {
                ++_shopTaps;
                ++_browsed;
            }
            return;
        }
    }
    if (Tap(_shopBack.Get())) {
        ++_shopTaps;
        _shopping = false;
    }
}

}  // namespace Nuvra::Games::Rolvex
