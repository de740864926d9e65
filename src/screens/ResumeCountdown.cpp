#include "screens/ResumeCountdown.h"

#include <cmath>

#include "gameplay/RunPause.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/ScreenText.h"

namespace Nuvra::Games::Rolvex {

namespace {
// Each number comes in this much larger and shrinks to its size within the first part of its second.
constexpr float PopScale = 0.6f;
constexpr float PopShare = 0.35f;
}  // namespace

ResumeCountdown::ResumeCountdown(RunPause& pause, Nuvra::Platform::Text& number) : _pause(&pause), _number(&number) {}

void ResumeCountdown::Awake() { Show(0); }

void ResumeCountdown::OnDisable() { Show(0); }

void ResumeCountdown::Update() {
    const RunPause* pause = _pause.Get();
    Nuvra::Platform::Text* text = _number.Get();
    if (pause == nullptr || text == nullptr) return;
    const int number = pause->IsPaused() ? 0 : pause->CountdownNumber();
    if (number != _shown) Show(number);
    if (number == 0) return;
    // 0 as the number's second begins, 1 as it ends.
    const float into = static_cast<float>(number) - pause->CountdownLeft();
    const float pop = std::fmax(0.0f, 1.0f - into / PopShare);
    const float scale = 1.0f + PopScale * pop * pop;
    text->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void ResumeCountdown::Show(int number) {
    _shown = number;
    Nuvra::Platform::Text* text = _number.Get();
    if (text == nullptr) return;
    text->GetGameObject().SetActive(number > 0);
    if (number > 0) WriteNumber(text, number);
}

}  // namespace Nuvra::Games::Rolvex
