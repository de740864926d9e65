#pragma once
// The three pools that lane cells take their contents from. A released
// object becomes a child of its pool's inactive object, which hides it
// without deactivating it; nothing is ever destroyed.

#include <optional>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/SceneSingleton.h"
#include "platform/core/Template.h"

namespace Nuvra::Games::Rolvex {

class Obstacle;

class ObstaclePool : public Nuvra::DesignPatterns::SceneSingleton<ObstaclePool> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// One template per obstacle kind, in the order of Game::Obstacles().
    explicit ObstaclePool(std::vector<Nuvra::Platform::Template> obstacleTemplates);

    /// Per ambient, the sum of its obstacle weights.
    std::vector<float> MaxProbabilities;

    /// A weighted choice by the ambient's weights; null when no kind qualifies.
    Obstacle* GetObstacle(int ambient);
    void ReleaseObstacle(Obstacle* obstacle);
    /// Makes every kind some ambient can draw up to `perKind` copies, held released.
    void Fill(std::size_t perKind);

protected:
    void Awake() override;

private:
    std::vector<Nuvra::Platform::Template> _templates;
    std::vector<Nuvra::DesignPatterns::Pool<Obstacle>> _obstaclesPools;
};

class StarPool : public Nuvra::DesignPatterns::SceneSingleton<StarPool> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    explicit StarPool(Nuvra::Platform::Template starPrefab) : _starPrefab(std::move(starPrefab)) {}

    Nuvra::Platform::Transform* GetStar();
    void ReleaseStar(Nuvra::Platform::Transform* star);
    /// Makes up to `count` gems, held released.
    void Fill(std::size_t count);

protected:
    void Awake() override;

private:
    Nuvra::Platform::Template _starPrefab;
    std::optional<Nuvra::DesignPatterns::Pool<Nuvra::Platform::Transform>> _starsPool;  // made at creation
};

class SidePropsPool : public Nuvra::DesignPatterns::SceneSingleton<SidePropsPool> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// One template per decoration kind, in the order of Game::SideProps().
    explicit SidePropsPool(std::vector<Nuvra::Platform::Template> sidePropTemplates)
        : _templates(std::move(sidePropTemplates)) {}

    Nuvra::Platform::Transform* GetSideProp(int id);
    void ReleaseSideProp(int id, Nuvra::Platform::Transform* sideProp);
    /// Makes every kind some ambient shows up to `perKind` copies, held released.
    void Fill(std::size_t perKind);

protected:
    void Awake() override;

private:
    std::vector<Nuvra::Platform::Template> _templates;
    std::vector<Nuvra::DesignPatterns::Pool<Nuvra::Platform::Transform>> _sidePropsPools;
};

}  // namespace Nuvra::Games::Rolvex
