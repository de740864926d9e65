#include "screens/PanelAdsBlock.h"

#include "foundation/ui/tween/TweenerAnimator.h"
#include "foundation/ui/tween/TweenerCanvasGroupAlfa.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AdCountdown.h"

namespace Nuvra::Games::Rolvex {

using namespace Nuvra::Platform;
using Nuvra::UI::TweenerAnimator;
using Nuvra::UI::TweenerTags;

namespace {
// Above every screen, below the ad network's own views.
constexpr int AdsBlockSortOrder = 1000;
const Color DimColor{0.0f, 0.0f, 0.0f, 0.6f};
const Color LabelOutline{0.09f, 0.08f, 0.22f, 1.0f};
constexpr int LabelFontSize = 76;
const glm::vec2 CardSize{520.0f, 150.0f};
const Color CardColor{0.04f, 0.05f, 0.16f, 0.92f};
const Color CardBorder{1.0f, 1.0f, 1.0f, 0.2f};
}  // namespace

PanelAdsBlock* PanelAdsBlock::Create(Transform* canvas) {
    if (canvas == nullptr) {
        GameObject* root = GameObject::Create("AdsBlockCanvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>()->SetSortOrder(AdsBlockSortOrder);
        canvas = &root->GetTransform();
    }
    PanelAdsBlock* panel = nullptr;
    // Built inactive, so the fade is tagged before its animator groups it.
    Template("PanelAdsBlock", [&panel](GameObject& object) {
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        // The dim is a ray cast target: taps stop here while the ad is on its way.
        object.AddComponent<Image>()->SetColor(DimColor);
        object.AddComponent<CanvasGroup>();
        auto* fade = object.AddComponent<Nuvra::UI::TweenerCanvasGroupAlfa>();
        fade->SetTag(TweenerTags::PANEL_OPEN);
        fade->SetDuration(OpenDuration);
        fade->SetFrom(0.0f);
        fade->SetTo(1.0f);
        // Fades in, then holds until the pass ends (the curve stays flat after its last key).
        fade->SetAnimationCurve(AnimationCurve::Linear(0.0f, 0.0f, FadeInDuration / OpenDuration, 1.0f));
        auto* animator = object.AddComponent<TweenerAnimator>();
        panel = object.AddComponent<PanelAdsBlock>();
        panel->SetTweenerAnimator(animator);
        // Says what the dim is for, counting down to the ad, on a card that reads over any screen.
        GameObject* card = GameObject::Create("AdCountdownCard", &object.GetTransform());
        card->AddComponent<RectTransform>()->SetSizeDelta(CardSize);
        auto* cardImage = card->AddComponent<Image>();
        cardImage->SetColor(CardColor);
        cardImage->SetCornerRadius(CardSize.y * 0.5f);
        cardImage->SetBorder(CardBorder, 4.0f);
        cardImage->SetRaycastTarget(false);
        GameObject* label = GameObject::Create("AdCountdown", &card->GetTransform());
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->SetSizeDelta(CardSize);
        auto* text = label->AddComponent<Text>();
        text->SetFace(FontFace::Display);
        text->SetFontSize(LabelFontSize);
        text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
        text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        text->SetOutline({LabelOutline, 5.0f});
        text->SetRaycastTarget(false);
        label->AddComponent<AdCountdown>(*text, GameManager::InterstitialDelay);
    }).Instantiate(canvas);
    return panel;
}

void PanelAdsBlock::Awake() {
    NuvraPanel::Awake();
    _openingFinished = WhileAlive<&PanelAdsBlock::OnOpeningFinished>(this);
    // From creation, not Start: the overlay is hidden, and hidden objects get no first frame.
    Listen<&PanelAdsBlock::OnAdsBlockOpenHandler>(GameManager::OnAdsBlockOpen);
    Listen<&PanelAdsBlock::OnAdsBlockCloseHandler>(GameManager::OnAdsBlockClose);
}

void PanelAdsBlock::Open() {
    GetGameObject().SetActive(true);
    if (TweenerAnimator* animator = tweenerAnimator.Get()) {
        animator->Play(TweenerTags::PANEL_OPEN, _openingFinished);
    } else {
        _openingFinished();  // nothing to play: the opening is over at once
    }
}

void PanelAdsBlock::Close() {
    if (TweenerAnimator* animator = tweenerAnimator.Get()) animator->Stop();
    GetGameObject().SetActive(false);
}

}  // namespace Nuvra::Games::Rolvex
