#pragma once
// The running dust takes the colour of the hero shown when a run starts or goes
// on. The shown hero is the active child of the heroes' carrier, whatever
// switched it (the saved choice, the shop), so this reads nothing else.

#include <vector>

#include "gameplay/RunEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/particles/ParticleSystem.h"

namespace Nuvra::Games::Rolvex {

class HeroDust : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    /// `colors[i]` is for the i-th child of `heroes`.
    HeroDust(Nuvra::Platform::GameObject& heroes, Nuvra::Platform::ParticleSystem& dust,
             std::vector<Nuvra::Platform::Color> colors);

    /// Index of the first active child of the carrier; -1 when none is (or the carrier is gone).
    int ShownHero() const;
    /// Gives the dust the shown hero's colour; without a shown hero or its colour the dust keeps its own.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartGame() override { Apply(); }
    void OnContinueGame() override { Apply(); }

    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> heroes_;
    Nuvra::Platform::WeakRef<Nuvra::Platform::ParticleSystem> dust_;
    std::vector<Nuvra::Platform::Color> colors_;
    Nuvra::Platform::Subscriptions runSubscriptions_;  // while enabled
};

}  // namespace Nuvra::Games::Rolvex
