#pragma once
// The hero shop: browses the heroes in a ring, shows each one's name, speed and
// price, buys the shown hero when the balance allows it and makes an owned one
// the current hero. A price beyond the balance shows as not available, with the
// gems still missing. Buying and choosing are saved at once, browsing never; a
// hero bought becomes current and the rate-us prompt opens. Hiding the shop
// shows the hero the runs play again.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelShop : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelShop(const PanelShopParts& parts);

    /// The index of the hero shown in the shop.
    int SelectedHeroIndex() const { return _selectedHeroIndex; }

    bool IsHeroBought(int heroIndex) const;
    int GetHeroPrice(int heroIndex) const;
    bool CanPayHero(int heroIndex) const;

protected:
    /// The base's step, then the price's colour as the designers set it.
    void Awake() override;
    void ActivatePanel() override;
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    /// Ends the gem subscription (the base's) and shows the hero the runs play again.
    void DeactivatePanel() override;

private:
    /// The balance, and whether the hero shown is within it.
    void OnGemsChangeHandler();
    void UpdateCurrentGems();
    void UpdateCharacterName();
    void UpdateBuyButton();
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnBuyButtonClick();
    void OnBackButtonClick();
    void PayHero(int heroIndex);
    void SelectHero(int heroIndex);
    static void ChangeTextAlpha(Nuvra::Platform::Text* text, float alpha);

    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _characterNameText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _speedBarImage;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _buyButtonBoughtText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _buyButtonPriceText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _buyButtonGemImage;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _leftButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _rightButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _buyButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _backButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _speedFillImage;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _buyLocked;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _buyMissingText;
    Nuvra::Platform::Color _priceOriginalColor{1.0f};
    int _selectedHeroIndex = 0;
    float _speedBarFullSpeed;
    float _speedBarTravel;
};

}  // namespace Nuvra::Games::Rolvex
