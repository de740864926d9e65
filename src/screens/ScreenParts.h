#pragma once
// What the designers place in each screen, handed to the screen when it is
// made. Every pointer is required unless its comment says otherwise.

#include <string>

#include "gameplay/Audio.h"

namespace Nuvra::Platform {
class GameObject;
class Image;
class Text;
}  // namespace Nuvra::Platform

namespace Nuvra::UI {
class NuvraButton;
}

namespace Nuvra::Games::Rolvex {

class RunPause;
class RunRevive;

struct PanelMainMenuParts {
    /// The marker on the shop button; may be null until the shop exists.
    Nuvra::Platform::GameObject* CanBuyCallToAction = nullptr;
    Nuvra::UI::NuvraButton* StartGame = nullptr;
    Nuvra::UI::NuvraButton* Settings = nullptr;
    /// May be null until the shop exists.
    Nuvra::UI::NuvraButton* Shop = nullptr;
    Nuvra::UI::NuvraButton* Leaderboard = nullptr;
    Nuvra::UI::NuvraButton* Achievement = nullptr;
};

struct PanelGameParts {
    Nuvra::UI::NuvraButton* TapScreenLeft = nullptr;
    Nuvra::UI::NuvraButton* TapScreenRight = nullptr;
    Nuvra::Platform::Text* CurrentScore = nullptr;
    Nuvra::Platform::Text* CurrentGems = nullptr;
    /// The run's pause, which the pause button asks for and which holds the lane taps; may be null.
    RunPause* Pause = nullptr;
    /// May be null (no pause without a RunPause either).
    Nuvra::UI::NuvraButton* PauseButton = nullptr;
};

struct PanelGameOverParts {
    Nuvra::Platform::Text* Score = nullptr;
    Nuvra::Platform::Text* BestScore = nullptr;
    Nuvra::Platform::Text* Gems = nullptr;
    /// The revive for a video; its object is shown while the run may be continued. May be null.
    Nuvra::UI::NuvraButton* Continue = nullptr;
    Nuvra::UI::NuvraButton* GoToMainMenu = nullptr;
    /// Its object is shown or hidden as a whole.
    Nuvra::UI::NuvraButton* Reward = nullptr;
    Nuvra::Platform::Text* RewardGem = nullptr;
    /// A new run at once; may be null.
    Nuvra::UI::NuvraButton* PlayAgain = nullptr;
    /// Shown, with its flash, when the run beat the best score; may be null.
    Nuvra::Platform::GameObject* NewBest = nullptr;
    /// Played with it.
    SoundData NewBestSound{};
    /// Whether the run that ended may go on; without it no continue is offered.
    const RunRevive* Revive = nullptr;
};

struct PanelPauseParts {
    Nuvra::UI::NuvraButton* Resume = nullptr;
    Nuvra::UI::NuvraButton* Menu = nullptr;
    Nuvra::UI::NuvraButton* Sound = nullptr;
    Nuvra::Platform::Image* SoundIcon = nullptr;
    /// Sprite names, as Image::SetSprite takes them.
    std::string SoundOnSprite;
    std::string SoundOffSprite;
    /// The pause it shows and ends.
    RunPause* Pause = nullptr;
};

struct PanelSettingsParts {
    Nuvra::UI::NuvraButton* Sound = nullptr;
    Nuvra::UI::NuvraButton* RateUs = nullptr;
    Nuvra::UI::NuvraButton* Terms = nullptr;
    Nuvra::UI::NuvraButton* Back = nullptr;
    Nuvra::Platform::Text* Version = nullptr;
    Nuvra::Platform::Image* SoundIcon = nullptr;
    /// Sprite names, as Image::SetSprite takes them.
    std::string SoundOnSprite;
    std::string SoundOffSprite;
    /// The music's switch, apart from the effects' (Sound); may be null.
    Nuvra::UI::NuvraButton* Music = nullptr;
    Nuvra::Platform::Image* MusicIcon = nullptr;
    std::string MusicOnSprite;
    std::string MusicOffSprite;
};

struct PanelShopParts {
    Nuvra::Platform::Text* Gems = nullptr;
    Nuvra::Platform::Text* CharacterName = nullptr;
    /// Moved sideways from its place at speed 0 to show the hero's speed.
    Nuvra::Platform::Image* SpeedBar = nullptr;
    /// "USE" or "IN USE", on the buy button of an owned hero.
    Nuvra::Platform::Text* BuyButtonBought = nullptr;
    /// The price, on the buy button of a hero not owned yet, beside the gem image.
    Nuvra::Platform::Text* BuyButtonPrice = nullptr;
    Nuvra::Platform::Image* BuyButtonGem = nullptr;
    Nuvra::UI::NuvraButton* Left = nullptr;
    Nuvra::UI::NuvraButton* Right = nullptr;
    Nuvra::UI::NuvraButton* Buy = nullptr;
    Nuvra::UI::NuvraButton* Back = nullptr;
    /// The hero speed (the drum's degrees per second) that moves the bar its whole travel.
    float SpeedBarFullSpeed = 11.0f;
    /// Canvas units the bar moves from speed 0 to the full speed.
    float SpeedBarTravel = 571.0f;
    /// Drawn from the track's start to the bar's far end, so the speed reads as a filled
    /// share of the whole track; may be null.
    Nuvra::Platform::Image* SpeedFill = nullptr;
    /// Shown over the buy button while the balance cannot pay the hero shown; may be null.
    Nuvra::Platform::GameObject* BuyLocked = nullptr;
    /// "NEED 400 MORE GEMS" while the balance cannot pay the hero shown; may be null.
    Nuvra::Platform::Text* BuyMissing = nullptr;
};

struct PanelRateUsParts {
    Nuvra::UI::NuvraButton* Yes = nullptr;
    Nuvra::UI::NuvraButton* No = nullptr;
};

}  // namespace Nuvra::Games::Rolvex
