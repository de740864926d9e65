#include "economy/PlayerSelection.h"

#include "definitions/Game.h"
#include "platform/core/Assert.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

namespace {
const CharacterShopDataDef& Hero(int index) {
    const auto& heroes = Game::CharactersShopData();
    // Indices are trusted: the models and the records are made to agree.
    const bool known = index >= 0 && static_cast<std::size_t>(index) < heroes.size();
    ROLVEX_ASSERT(known, "a hero index beyond the records");
    static const CharacterShopDataDef none;  // release builds answer a nameless hero for free
    return known ? heroes[static_cast<std::size_t>(index)] : none;
}
}  // namespace

void PlayerSelection::Start() {
    // The hero the runs play: the saved choice, or the one played this session only.
    const SaveDataManager* save = SaveDataManager::Instance();
    _indexPlayer = save != nullptr ? save->PlayedHero() : 0;
    UpdateCurrentPlayer();
}

int PlayerSelection::HeroesCount() const { return static_cast<int>(GetTransform().ChildCount()); }

void PlayerSelection::MoveToLeftPlayer() {
    if (--_indexPlayer < 0) _indexPlayer = HeroesCount() - 1;
    UpdateCurrentPlayer();
}

void PlayerSelection::MoveToRightPlayer() {
    if (++_indexPlayer > HeroesCount() - 1) _indexPlayer = 0;
    UpdateCurrentPlayer();
}

void PlayerSelection::SelectPlayer(int index) {
    _indexPlayer = index;
    UpdateCurrentPlayer();
}

void PlayerSelection::UpdateCurrentPlayer() {
    auto& transform = GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        transform.GetChild(i)->GetGameObject().SetActive(static_cast<int>(i) == _indexPlayer);
    }
}

int PlayerSelection::GetPriceForHero(int index) { return Hero(index).Price; }

const std::string& PlayerSelection::GetNameForHero(int index) { return Hero(index).Name; }

}  // namespace Nuvra::Games::Rolvex
