#include "gameplay/AutoPlayer.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Time.h"

namespace Nuvra::Games::Rolvex {

namespace {
constexpr float Horizon = 14.0f;         // pieces looked ahead
constexpr float Comfortable = 4.0f;      // no need to move while the lane is free this far
constexpr float BesideMargin = 0.75f;    // a cell this close when arriving would still hit
constexpr float RestartDelay = 1.0f;     // seconds between a crash and the next run
constexpr float TapInterval = 0.18f;     // let a slide finish before the next tap
}  // namespace

void AutoPlayer::Start() { GameManager::OnEndGame.Subscribe<&AutoPlayer::OnEndGame>(this); }

void AutoPlayer::OnEndGame() {
    inRun_ = false;
    restartTimer_ = RestartDelay;
}

float AutoPlayer::ObstacleDistance(int cellLane, float horizon) const {
    const float step = drum_->AngleBetweenElements();
    float nearest = horizon;
    for (const Nuvra::Platform::Transform* piece : drum_->PathPieces()) {
        float angle = PathGenerator::PieceAngle(*piece);
        if (angle > 180.0f) angle -= 360.0f;
        const float ahead = angle / step;
        if (ahead < -BesideMargin || ahead > horizon) continue;
        if (static_cast<std::size_t>(cellLane) >= piece->ChildCount()) continue;
        const auto* cell = piece->GetChild(static_cast<std::size_t>(cellLane))->GetGameObject().GetComponent<PathElement>();
        if (cell != nullptr && cell->HasObstacle()) nearest = std::min(nearest, std::max(ahead, 0.0f));
    }
    return nearest;
}

void AutoPlayer::Steer() {
    const int current = hero_->CurrentLane() + 1;
    const float here = ObstacleDistance(current, Horizon);
    if (here >= Comfortable) return;
    int best = current;
    float bestDistance = here;
    for (int neighbour : {current - 1, current + 1}) {
        if (neighbour < 0 || neighbour > 2) continue;
        const float distance = ObstacleDistance(neighbour, Horizon);
        if (distance > bestDistance + 0.01f) {
            best = neighbour;
            bestDistance = distance;
        }
    }
    if (best == current) return;
    InputManager* input = InputManager::Instance();
    if (input == nullptr) return;
    // A left tap moves to the lane numbered one higher.
    if (best > current) {
        input->TapLeftButton();
    } else {
        input->TapRightButton();
    }
    tapCooldown_ = TapInterval;
}

void AutoPlayer::Update() {
    const float dt = Nuvra::Platform::Time::DeltaTime();
    if (!inRun_) {
        restartTimer_ -= dt;
        if (restartTimer_ > 0.0f) return;
        GameManager* manager = GameManager::Instance();
        if (manager == nullptr) return;
        manager->ResetGame();
        manager->StartGame();
        inRun_ = true;
        return;
    }
    tapCooldown_ -= dt;
    if (tapCooldown_ <= 0.0f) Steer();
}

}  // namespace Nuvra::Games::Rolvex
