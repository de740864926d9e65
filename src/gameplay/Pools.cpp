#include "gameplay/Pools.h"

#include "definitions/Game.h"
#include "gameplay/Obstacle.h"
#include "platform/math/Random.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Random;
using Nuvra::Platform::Transform;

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

void StarPool::Awake() {
    SceneSingleton::Awake();
    _starsPool.emplace(_starPrefab);
    GetGameObject().SetActive(false);
}

Transform* StarPool::GetStar() { return _starsPool->Get(); }

void StarPool::ReleaseStar(Transform* star) {
    star->SetParent(&GetTransform(), false);
    _starsPool->Release(star);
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

}  // namespace Nuvra::Games::Rolvex
