/*
 * Recolours the running dust when a run starts or continues: a scan of the carrier's children
 * yields an index, and that index picks the colour. Subscriptions last from enable to disable, so
 * a disabled component lets runs pass unheard.
 */
#include "gameplay/HeroDust.h"

#include <utility>

#include "platform/core/Transform.h"

namespace Nuvra::Games::Rolvex {

HeroDust::HeroDust(Nuvra::Platform::GameObject& heroes, Nuvra::Platform::ParticleSystem& dust,
                   std::vector<Nuvra::Platform::Color> colors)
    : heroes_(&heroes), dust_(&dust), colors_(std::move(colors)) {}

int HeroDust::ShownHero() const {
    const Nuvra::Platform::GameObject* heroes = heroes_.Get();
    if (heroes == nullptr) return -1;
    const Nuvra::Platform::Transform& carrier = heroes->GetTransform();
    for (std::size_t i = 0; i < carrier.ChildCount(); ++i) {
        if (carrier.GetChild(i)->GetGameObject().ActiveSelf()) return static_cast<int>(i);
    }
    return -1;
}

void HeroDust::Apply() {
    Nuvra::Platform::ParticleSystem* dust = dust_.Get();
    const int shown = ShownHero();
    // A hero past the end of the list is allowed: with 3 colours, child 3 changes nothing.
    if (dust == nullptr || shown < 0 || static_cast<std::size_t>(shown) >= colors_.size()) return;
    dust->SetStartColor(colors_[static_cast<std::size_t>(shown)]);
}

void HeroDust::OnEnable() { ListenToRunEvents(runSubscriptions_); }

void HeroDust::OnDisable() { runSubscriptions_.Clear(); }

}  // namespace Nuvra::Games::Rolvex
