#include "gameplay/GraceBlink.h"

#include <cmath>

#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace Nuvra::Games::Rolvex {

void GraceBlink::Start() {
    // Every hero's model, shown or not: the selection may change between runs.
    _models->GetGameObject().GetComponentsInChildren<Nuvra::Platform::MeshRenderer>(_renderers, true);
}

void GraceBlink::Update() {
    const PlayerController* hero = _hero.Get();
    const float grace = hero != nullptr ? hero->GraceLeft() : 0.0f;
    // Hidden for a third of each period; a held run's grace stands still, and so does the blink.
    const float phase = std::fmod(grace, Period);
    Show(grace <= 0.0f || phase == 0.0f || phase >= Period / 3.0f);
}

void GraceBlink::Show(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    for (Nuvra::Platform::MeshRenderer* renderer : _renderers) renderer->SetEnabled(shown);
}

}  // namespace Nuvra::Games::Rolvex
