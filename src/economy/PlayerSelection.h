#pragma once
// The hero models, children of one object, of which exactly one is shown: the
// hero the runs play from the first frame on, another while the shop browses.
// A hero's index is the same everywhere: child index here, index into the
// game's hero records and into the save record's list of owned heroes.

#include <string>

#include "foundation/SceneSingleton.h"

namespace Nuvra::Games::Rolvex {

class PlayerSelection : public Nuvra::DesignPatterns::SceneSingleton<PlayerSelection> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// The number of hero models (children of this object); it bounds browsing and the owned list.
    int HeroesCount() const;
    /// The index of the hero model now shown.
    int IndexPlayer() const { return _indexPlayer; }

    /// The previous hero, the last after the first.
    void MoveToLeftPlayer();
    /// The next hero, the first after the last.
    void MoveToRightPlayer();
    /// Shows hero `index`.
    void SelectPlayer(int index);
    /// Sets each child active exactly when its index is the shown one.
    void UpdateCurrentPlayer();

    /// The hero's price in gems, from the game's hero records.
    static int GetPriceForHero(int index);
    /// The hero's name, from the game's hero records.
    static const std::string& GetNameForHero(int index);

protected:
    void Start() override;

private:
    int _indexPlayer = 0;
};

}  // namespace Nuvra::Games::Rolvex
