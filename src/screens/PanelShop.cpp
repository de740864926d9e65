/*
 * Runs the shop around _selectedHeroIndex, the hero on show, which must stay equal to the index
 * PlayerSelection uses for the model. ActivatePanel aligns the two and fills the texts, the arrows
 * move both together, and a gem change repaints the balance and the buy button. A press on that
 * button chooses an owned hero, refuses one beyond the balance, or pays, chooses and saves.
 * Ownership and means are asked of HeroPurchase on each repaint and press, not stored here.
 */
#include "screens/PanelShop.h"

#include <cstdio>

#include "definitions/Game.h"
#include "economy/HeroPurchase.h"
#include "economy/PlayerSelection.h"
#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelMainMenu.h"
#include "screens/PanelRateUs.h"
#include "screens/ScreenText.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Color;
using Nuvra::Platform::Text;
using Nuvra::UI::NuvraButton;

namespace {
const char* const InUse = "IN USE";
const char* const Use = "USE";

// Longer than any "NEED <int> MORE GEMS".
constexpr std::size_t MissingGemsRoom = 32;

// Written without the heap: browsing the shop allocates nothing.
void WriteMissingGems(Text& text, int missing) {
    char buffer[MissingGemsRoom];
    // One missing gem gives "NEED 1 MORE GEM", two give "NEED 2 MORE GEMS". The longest int, with
    // its sign, makes 26 characters plus the terminator, which fits the 32 of the buffer.
    std::snprintf(buffer, sizeof buffer, "NEED %d MORE GEM%s", missing, missing == 1 ? "" : "S");
    text.SetContent(buffer);
}

void PlayButtonSound() {
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
}

// Switches the component's whole game object, so anything else on that object is shown or hidden
// with it. A null part is ignored, which lets callers pass an empty reference's Get() directly.
void SetShown(Nuvra::Platform::Component* part, bool shown) {
    if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void SetShown(Nuvra::Platform::GameObject* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}
}  // namespace

PanelShop::PanelShop(const PanelShopParts& parts)
    : _gemsText(parts.Gems),
      _characterNameText(parts.CharacterName),
      _speedBarImage(parts.SpeedBar),
      _buyButtonBoughtText(parts.BuyButtonBought),
      _buyButtonPriceText(parts.BuyButtonPrice),
      _buyButtonGemImage(parts.BuyButtonGem),
      _leftButton(parts.Left),
      _rightButton(parts.Right),
      _buyButton(parts.Buy),
      _backButton(parts.Back),
      _speedFillImage(parts.SpeedFill),
      _buyLocked(parts.BuyLocked),
      _buyMissingText(parts.BuyMissing),
      _speedBarFullSpeed(parts.SpeedBarFullSpeed),
      _speedBarTravel(parts.SpeedBarTravel) {}

void PanelShop::Awake() {
    NuvraPanel::Awake();
    // Taken before any repaint here writes the price's colour. UpdateBuyButton puts this value
    // back; with no price text the field keeps its default.
    if (const Text* price = _buyButtonPriceText.Get()) _priceOriginalColor = price->Color();
    if (Text* missing = _buyMissingText.Get()) missing->ReserveContent(MissingGemsRoom);
}

void PanelShop::ActivatePanel() {
    SaveDataManager* save = SaveDataManager::Instance();
    // The shop opens at the hero played, which is the choice unless a hero is played for this
    // session alone (--hero); the name must match the model shown.
    _selectedHeroIndex = save != nullptr ? save->PlayedHero() : 0;
    if (PlayerSelection* selection = PlayerSelection::Instance();
        selection != nullptr && selection->IndexPlayer() != _selectedHeroIndex) {
        selection->SelectPlayer(_selectedHeroIndex);
    }
    // Attached while shown rather than while open, so a gem change during the closing still
    // repaints the texts.
    AttachWhileShown<&PanelShop::OnGemsChangeHandler>(SaveDataManager::OnGemsChange);
    UpdateCharacterName();
    UpdateCurrentGems();
    UpdateBuyButton();
}

void PanelShop::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _leftButton.Get()) AttachWhileOpen<&PanelShop::OnLeftButtonClick>(button->OnClick);
    if (NuvraButton* button = _rightButton.Get()) AttachWhileOpen<&PanelShop::OnRightButtonClick>(button->OnClick);
    if (NuvraButton* button = _buyButton.Get()) AttachWhileOpen<&PanelShop::OnBuyButtonClick>(button->OnClick);
    if (NuvraButton* button = _backButton.Get()) AttachWhileOpen<&PanelShop::OnBackButtonClick>(button->OnClick);
}

void PanelShop::DeactivatePanel() {
    // A hero only browsed to gives way to the one the runs play.
    const SaveDataManager* save = SaveDataManager::Instance();
    if (PlayerSelection* selection = PlayerSelection::Instance(); selection != nullptr && save != nullptr) {
        // Uses PlayedHero, as the opening does, so a hero played for this session alone comes back
        // too, and not the saved choice.
        selection->SelectPlayer(save->PlayedHero());
    }
}

void PanelShop::OnGemsChangeHandler() {
    UpdateCurrentGems();
    UpdateBuyButton();
}

void PanelShop::UpdateCurrentGems() {
    const SaveDataManager* save = SaveDataManager::Instance();
    WriteNumber(_gemsText.Get(), save != nullptr ? save->Gems() : 0);
}

void PanelShop::UpdateCharacterName() {
    if (Text* name = _characterNameText.Get()) name->SetContent(PlayerSelection::GetNameForHero(_selectedHeroIndex));
    Nuvra::Platform::Image* bar = _speedBarImage.Get();
    auto* rect = bar != nullptr ? bar->GetComponent<Nuvra::Platform::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // The index is not checked here, so the shop data needs an entry for every index the arrows
    // can reach, that is, up to HeroesCount() - 1.
    const float speed = Game::CharactersShopData()[static_cast<std::size_t>(_selectedHeroIndex)].Speed;
    const glm::vec2 at = rect->AnchoredPosition();
    // Scales the speed linearly onto the bar's travel: with a full speed of 20 and a travel of
    // 300, speed 15 gives 225. Nothing clamps the result, so full speed must not be 0 and should
    // be no lower than the fastest hero's speed.
    const float x = speed / _speedBarFullSpeed * _speedBarTravel;
    rect->SetAnchoredPosition({x, at.y});
    Nuvra::Platform::Image* fill = _speedFillImage.Get();
    auto* fillRect = fill != nullptr ? fill->GetComponent<Nuvra::Platform::RectTransform>() : nullptr;
    if (fillRect == nullptr) return;
    // The fill starts where the bar stands at speed 0 and ends with it.
    const glm::vec2 fillAt = fillRect->AnchoredPosition();
    // With x at 225, a bar 10 wide and the fill at 0, the width becomes 235; at speed 0 it would
    // be the bar's own 10. The height is kept.
    fillRect->SetSizeDelta({x + rect->SizeDelta().x - fillAt.x, fillRect->SizeDelta().y});
}

// Paints one of four looks: in use, owned but not in use, for sale, or out of reach. Each part is
// set on every call, shown or hidden, so nothing remains from the hero shown before.
void PanelShop::UpdateBuyButton() {
    const bool owned = IsHeroBought(_selectedHeroIndex);
    SetShown(_buyButtonBoughtText.Get(), owned);
    SetShown(_buyButtonPriceText.Get(), !owned);
    SetShown(_buyButtonGemImage.Get(), !owned);
    NuvraButton* buyButton = _buyButton.Get();
    Nuvra::Platform::Button* button = buyButton != nullptr ? buyButton->Button() : nullptr;
    const bool outOfReach = !owned && !CanPayHero(_selectedHeroIndex);
    SetShown(_buyLocked.Get(), outOfReach);
    SetShown(_buyMissingText.Get(), outOfReach);
    if (owned) {
        const SaveDataManager* save = SaveDataManager::Instance();
        // Compares with the saved choice, not with PlayedHero, so an owned hero played for this
        // session alone still reads "USE".
        const bool current = save != nullptr && _selectedHeroIndex == save->CurrentHero();
        Text* bought = _buyButtonBoughtText.Get();
        if (bought != nullptr) bought->SetContent(current ? InUse : Use);
        if (button != nullptr) {
            button->SetInteractable(!current);
            // The label borrows only the alpha of the button's matching state, so it fades with
            // the button and keeps its own colour.
            ChangeTextAlpha(bought, current ? button->Colors().disabled.w : button->Colors().normal.w);
        }
        return;
    }
    Text* price = _buyButtonPriceText.Get();
    WriteNumber(price, GetHeroPrice(_selectedHeroIndex));
    // Out of reach, the button looks it (a press still says so with the error sound).
    if (button != nullptr) button->SetInteractable(!outOfReach);
    if (price != nullptr) price->SetColor(_priceOriginalColor);
    if (Text* missing = _buyMissingText.Get(); missing != nullptr && outOfReach) {
        const SaveDataManager* save = SaveDataManager::Instance();
        // A price of 500 with 380 gems leaves 120 missing. Without save data the balance counts as
        // 0 and the full price is shown.
        WriteMissingGems(*missing, GetHeroPrice(_selectedHeroIndex) - (save != nullptr ? save->Gems() : 0));
    }
}

void PanelShop::OnLeftButtonClick() {
    PlayerSelection* selection = PlayerSelection::Instance();
    if (selection == nullptr) return;
    // Steps back in a ring: with 8 heroes, 0 becomes -1 and then 7. The null check comes first so
    // the index never moves without the model, and MoveToLeftPlayer has to wrap the same way to
    // keep the two equal.
    if (--_selectedHeroIndex < 0) _selectedHeroIndex = selection->HeroesCount() - 1;
    selection->MoveToLeftPlayer();
    UpdateCharacterName();
    UpdateBuyButton();
    PlayButtonSound();
}

void PanelShop::OnRightButtonClick() {
    PlayerSelection* selection = PlayerSelection::Instance();
    if (selection == nullptr) return;
    // The same ring forwards: with 8 heroes, 7 becomes 8, which is past the last index, and so
    // returns to 0.
    if (++_selectedHeroIndex > selection->HeroesCount() - 1) _selectedHeroIndex = 0;
    selection->MoveToRightPlayer();
    UpdateCharacterName();
    UpdateBuyButton();
    PlayButtonSound();
}

void PanelShop::OnBuyButtonClick() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) return;
    if (IsHeroBought(_selectedHeroIndex)) {
        // Also while it shows "IN USE": the button raises its click whatever its look.
        SelectHero(_selectedHeroIndex);
        save->Save();
        UpdateBuyButton();
        PlayButtonSound();
        return;
    }
    // Checked again on the press, because the click arrives even when the button looks disabled;
    // the look alone does not stop a purchase.
    if (!CanPayHero(_selectedHeroIndex)) {
        if (AudioController* audio = AudioController::Instance()) audio->PlayErrorSound();
        return;
    }
    // Payment and choice both come before the single Save, so they are written together. If paying
    // raises the gem event, the button is repainted before the hero is current; the repaint after
    // Save brings it to the final state.
    PayHero(_selectedHeroIndex);
    SelectHero(_selectedHeroIndex);
    save->Save();
    UpdateBuyButton();
    // The prompt's own opening is heard instead of the button.
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelRateUs* rateUs = canvas->PanelRateUs()) rateUs->Open();
    }
}

void PanelShop::OnBackButtonClick() {
    // The menu closed itself when it opened the shop, so it has to be opened again here.
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelMainMenu* menu = canvas->PanelMainMenu()) menu->Open();
    }
    PlayButtonSound();
    Close();
}

// Without save data no hero counts as bought, and CanPayHero is false as well, so the shop then
// shows each hero as out of reach.
bool PanelShop::IsHeroBought(int heroIndex) const {
    const SaveDataManager* save = SaveDataManager::Instance();
    return save != nullptr && HeroPurchase::IsBought(*save, heroIndex);
}

int PanelShop::GetHeroPrice(int heroIndex) const { return PlayerSelection::GetPriceForHero(heroIndex); }

bool PanelShop::CanPayHero(int heroIndex) const {
    const SaveDataManager* save = SaveDataManager::Instance();
    return save != nullptr && HeroPurchase::CanPay(*save, heroIndex);
}

void PanelShop::PayHero(int heroIndex) {
    if (SaveDataManager* save = SaveDataManager::Instance()) HeroPurchase::Pay(*save, heroIndex);
}

// Needs a live SaveDataManager: its only caller, OnBuyButtonClick, has already returned when there
// is none. It does not save; the caller does that afterwards.
void PanelShop::SelectHero(int /*heroIndex*/) {
    // Every caller passes the shown hero.
    SaveDataManager::Instance()->SetCurrentHero(_selectedHeroIndex);
}

void PanelShop::ChangeTextAlpha(Text* text, float alpha) {
    if (text == nullptr) return;
    Color color = text->Color();
    color.w = alpha;
    text->SetColor(color);
}

}  // namespace Nuvra::Games::Rolvex
