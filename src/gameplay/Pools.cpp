/*
 * Builds pools of obstacles, gems and side props from templates and lends their objects out. Awake
 * creates the pools and must run before the other calls, after which Fill can make copies ahead of
 * need. Filling puts new objects away through the same release methods that take back used ones,
 * so both end up parented to the holder and held by their pool. An obstacle carries its kind in
 * PoolIndex, while the caller of a side prop has to give back the id it was taken with.
 */
#include "gameplay/Pools.h"

#include "definitions/Game.h"
#include "gameplay/Obstacle.h"
#include "platform/math/Random.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Random;
using Nuvra::Platform::Transform;

namespace {

// Makes pools[k] hold wanted[k] objects, each handed to `release(k, object)`, with
// the holder's children reserved once for all of them.
template <typename Pools, typename Release>
void FillKinds(Transform& holder, Pools& pools, const std::vector<std::size_t>& wanted, Release release) {
    std::size_t total = 0;
    for (std::size_t count : wanted) total += count;
    holder.ReserveChildren(total);
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        auto& pool = pools[k];
        pool.Reserve(wanted[k]);
        // A repeated fill only tops up: with 3 objects created and 5 wanted, two more are made.
        while (pool.Created() < wanted[k]) {
            auto* object = pool.Create();
            // Leaving on a failed creation keeps the loop from retrying without end; the next
            // kinds are still tried.
            if (object == nullptr) break;
            release(k, object);
        }
    }
}

}  // namespace

ObstaclePool::ObstaclePool(std::vector<Nuvra::Platform::Template> obstacleTemplates)
    : _templates(std::move(obstacleTemplates)) {}

void ObstaclePool::Awake() {
    SceneSingleton::Awake();
    _obstaclesPools.clear();
    for (const auto& reference : _templates) _obstaclesPools.emplace_back(reference);
    MaxProbabilities.clear();
    for (const AmbientDef& ambient : Game::Ambients()) {
        MaxProbabilities.push_back(0.0f);
        for (float weight : ambient.ObstaclesProbabilities) MaxProbabilities.back() += weight;
    }
    GetGameObject().SetActive(false);
}

// Draws a number within the weights' total and walks the running sums until one exceeds it. With
// weights 2, 0 and 3, a draw of 1.5 gives kind 0 and a draw of 2 gives kind 2, because the strict
// comparison passes over a zero weight. The ambient index is not checked.
Obstacle* ObstaclePool::GetObstacle(int ambient) {
    const float r = Random::Range(0.0f, MaxProbabilities[static_cast<std::size_t>(ambient)]);
    const auto& weights = Game::Ambients()[static_cast<std::size_t>(ambient)].ObstaclesProbabilities;
    float sum = 0.0f;
    for (std::size_t k = 0; k < _obstaclesPools.size() && k < weights.size(); ++k) {
        sum += weights[k];
        if (r < sum) {
            Obstacle* obstacle = _obstaclesPools[k].Get();
            if (obstacle != nullptr) obstacle->PoolIndex = static_cast<int>(k);
            return obstacle;
        }
    }
    return nullptr;
}

void ObstaclePool::ReleaseObstacle(Obstacle* obstacle) {
    obstacle->GetTransform().SetParent(&GetTransform(), false);
    _obstaclesPools[static_cast<std::size_t>(obstacle->PoolIndex)].Release(obstacle);
}

void ObstaclePool::Fill(std::size_t perKind) {
    // A kind no ambient gives weight to is never drawn, so it needs no copies.
    const auto& ambients = Game::Ambients();
    std::vector<std::size_t> wanted(_obstaclesPools.size(), 0);
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        for (const AmbientDef& ambient : ambients) {
            if (k < ambient.ObstaclesProbabilities.size() && ambient.ObstaclesProbabilities[k] > 0.0f) wanted[k] = perKind;
        }
    }
    // The index goes in before the release, which reads it to find the pool; these objects have
    // not been through GetObstacle, which sets it otherwise.
    FillKinds(GetTransform(), _obstaclesPools, wanted, [this](std::size_t k, Obstacle* obstacle) {
        obstacle->PoolIndex = static_cast<int>(k);
        ReleaseObstacle(obstacle);
    });
}

void StarPool::Awake() {
    SceneSingleton::Awake();
    // The other methods dereference the optional without a test, so the pool has to exist before
    // the first of them runs.
    _starsPool.emplace(_starPrefab);
    GetGameObject().SetActive(false);
}

Transform* StarPool::GetStar() { return _starsPool->Get(); }

void StarPool::ReleaseStar(Transform* star) {
    star->SetParent(&GetTransform(), false);
    _starsPool->Release(star);
}

void StarPool::Fill(std::size_t count) {
    GetTransform().ReserveChildren(count);
    _starsPool->Reserve(count);
    while (_starsPool->Created() < count) {
        Transform* star = _starsPool->Create();
        if (star == nullptr) break;
        ReleaseStar(star);
    }
}

void SidePropsPool::Awake() {
    SceneSingleton::Awake();
    _sidePropsPools.clear();
    for (const auto& reference : _templates) _sidePropsPools.emplace_back(reference);
    GetGameObject().SetActive(false);
}

Transform* SidePropsPool::GetSideProp(int id) { return _sidePropsPools[static_cast<std::size_t>(id)].Get(); }

void SidePropsPool::ReleaseSideProp(int id, Transform* sideProp) {
    sideProp->SetParent(&GetTransform(), false);
    _sidePropsPools[static_cast<std::size_t>(id)].Release(sideProp);
}

void SidePropsPool::Fill(std::size_t perKind) {
    std::vector<std::size_t> wanted(_sidePropsPools.size(), 0);
    for (const AmbientDef& ambient : Game::Ambients()) {
        const auto kind = static_cast<std::size_t>(ambient.SidePropIndex);
        // A negative SidePropIndex becomes a huge unsigned value and fails this test like one past
        // the end, so such an ambient asks for nothing.
        if (kind < wanted.size()) wanted[kind] = perKind;
    }
    FillKinds(GetTransform(), _sidePropsPools, wanted,
              [this](std::size_t k, Transform* prop) { ReleaseSideProp(static_cast<int>(k), prop); });
}

}  // namespace Nuvra::Games::Rolvex
