#pragma once
// The scene object that holds the game's designer records. Every reader goes
// through the static properties, which find the object once per application
// run (the finding is kept in the run state) and keep it across scene loads.
// Main thread only; code on another thread is handed what it needs.

#include "definitions/GameDefinitions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Games::Rolvex {

class Game : public Nuvra::Platform::Behaviour {
public:
    explicit Game(GameDefinitions definitions) : definitions_(std::move(definitions)) {}

    /// The definitions object of the loaded scenes, found on first use and
    /// kept for the run; null (with an error logged) when there is none.
    static Game* Instance();

    static const PathDef& Path();
    static const std::vector<AmbientDef>& Ambients();
    static const std::vector<ObstacleDef>& Obstacles();
    static const std::vector<SidePropsDef>& SideProps();
    static const std::vector<CharacterShopDataDef>& CharactersShopData();
    static const AdsDef& Ads();
    static const GameServicesDef& GameServices();
    static const std::string& PrivacyPolicyURL();
    /// Everything, materials and templates included.
    static const GameDefinitions& Definitions();

    const GameDefinitions& Data() const { return definitions_; }

private:
    GameDefinitions definitions_;
};

}  // namespace Nuvra::Games::Rolvex
