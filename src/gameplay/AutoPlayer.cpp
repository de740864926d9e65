#include "gameplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Time.h"

namespace Nuvra::Games::Rolvex {

namespace {
constexpr float BesideMargin = 0.4f;     // an obstacle further behind is moving away
constexpr float RestartDelay = 1.0f;     // seconds between a crash and the next run
constexpr float TapInterval = 0.18f;     // let a slide finish before the next tap
}  // namespace

AutoPlayer::AutoPlayer(PathGenerator& drum, PlayerController& hero) : drum_(&drum), hero_(&hero) {}

void AutoPlayer::Start() { Listen<&AutoPlayer::OnEndGame>(GameManager::OnEndGame); }

void AutoPlayer::OnEndGame() {
    inRun_ = false;
    restartTimer_ = RestartDelay;
}

void AutoPlayer::Steer() {
    // Slot j holds the obstacles about j pieces ahead; the hero is at slot 0.
    constexpr int Slots = 24;
    bool blocked[3][Slots] = {};
    const float step = drum_->AngleBetweenElements();
    const auto& pieces = drum_->PathPieces();
    if (pieces.empty() || step <= 0.0f) return;
    // The ring is evenly spaced: piece i is i steps past the first one.
    float first = PathGenerator::PieceAngle(*pieces.front());
    if (first > 180.0f) first -= 360.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float ahead = first / step + static_cast<float>(i);
        if (ahead < -BesideMargin) continue;
        const int slot = static_cast<int>(std::floor(ahead + 0.5f));
        if (slot >= Slots) break;  // the rest lie further ahead still
        if (slot < 0) continue;
        const auto& cells = drum_->PieceCells(i);
        for (std::size_t lane = 0; lane < cells.size() && lane < 3; ++lane) {
            if (cells[lane] != nullptr && cells[lane]->HasObstacle()) blocked[lane][slot] = true;
        }
    }
    // A lane change takes a few slots at this speed; both lanes must stay clear meanwhile.
    const float piecesPerSecond = drum_->CurrentRotationSpeed() / std::max(step, 1e-3f);
    const int gap = std::max(1, static_cast<int>(std::ceil(piecesPerSecond * TapInterval)));
    const int horizon = Slots - gap - 1;
    auto clear = [&](int lane, int from, int to) {
        for (int j = from; j <= to && j < Slots; ++j) {
            if (blocked[lane][j]) return false;
        }
        return true;
    };
    // survive[j][lane]: how far the hero gets from slot j in that lane, playing well.
    int survive[Slots + 1][3];
    for (int lane = 0; lane < 3; ++lane) survive[horizon][lane] = horizon;
    for (int j = horizon - 1; j >= 0; --j) {
        for (int lane = 0; lane < 3; ++lane) {
            if (blocked[lane][j]) {
                survive[j][lane] = j;
                continue;
            }
            int best = survive[j + 1][lane];
            for (int side : {lane - 1, lane + 1}) {
                if (side < 0 || side > 2 || !clear(side, j, j + gap)) continue;
                best = std::max(best, survive[std::min(j + gap, horizon)][side]);
            }
            survive[j][lane] = best;
        }
    }
    const int current = hero_->CurrentLane() + 1;
    const int stay = blocked[current][0] ? 0 : survive[std::min(1, horizon)][current];
    int target = current;
    int bestDepth = stay;
    for (int side : {current - 1, current + 1}) {
        if (side < 0 || side > 2 || !clear(side, 0, gap)) continue;
        const int depth = survive[std::min(gap, horizon)][side];
        if (depth > bestDepth) {
            target = side;
            bestDepth = depth;
        }
    }
    if (target == current) return;
    InputManager* input = InputManager::Instance();
    if (input == nullptr) return;
    // A left tap moves to the lane numbered one higher.
    if (target > current) {
        input->TapLeftButton();
    } else {
        input->TapRightButton();
    }
    tapCooldown_ = TapInterval;
}

void AutoPlayer::Update() {
    if (!drum_ || !hero_) {
        SetEnabled(false);  // nothing left to play on
        return;
    }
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
