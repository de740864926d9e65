#include "tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunPause.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Random;
using Nuvra::Platform::Transform;

namespace {
constexpr float BesideMargin = 0.4f;     // an obstacle further behind is moving away
constexpr float RestartDelay = 1.0f;     // seconds between a crash and the next run
constexpr float TapInterval = 0.18f;     // let a slide finish before the next tap
}  // namespace

AutoPlayer::AutoPlayer(PathGenerator& drum, PlayerController& hero, BotSettings settings)
    : drum_(&drum), hero_(&hero), settings_(settings), pause_(settings.Pause) {}

void AutoPlayer::Start() {
    Listen<&AutoPlayer::OnEndGame>(GameManager::OnEndGame);
    if (!settings_.StartsRuns) Listen<&AutoPlayer::OnStartGame>(GameManager::OnStartGame);
    Listen<&AutoPlayer::OnContinueGame>(GameManager::OnContinueGame);
    if (settings_.ReactionMs <= 0.0f) return;
    // The ring's pieces stay the same objects for the drum's life, only their order turns.
    seenPieces_.assign(drum_->PathPieces().begin(), drum_->PathPieces().end());
    std::sort(seenPieces_.begin(), seenPieces_.end());
    seenAt_.assign(seenPieces_.size(), -1.0);
    Listen<&AutoPlayer::OnPieceFilled>(drum_->OnPieceFilled);
}

void AutoPlayer::OnEndGame() {
    inRun_ = false;
    restartTimer_ = RestartDelay;
    pendingTap_ = 0;
}

void AutoPlayer::OnStartGame() {
    inRun_ = true;
    DrawTapError();
}

// The run goes on from where it ended: play it.
void AutoPlayer::OnContinueGame() {
    inRun_ = true;
    tapCooldown_ = 0.0f;
    DrawTapError();
}

std::size_t AutoPlayer::SeenIndex(const Transform& piece) const {
    return static_cast<std::size_t>(std::lower_bound(seenPieces_.begin(), seenPieces_.end(), &piece) -
                                    seenPieces_.begin());
}

// A refilled piece carries new obstacles: they must be seen afresh.
void AutoPlayer::OnPieceFilled(const Transform& piece) {
    const std::size_t index = SeenIndex(piece);
    if (index < seenAt_.size() && seenPieces_[index] == &piece) seenAt_[index] = -1.0;
}

// A piece is in view once the top face of its middle cell is inside the
// picture the player's camera takes (between its top and bottom edges, past
// the near clip) and nearer than the fog's end, past which the fog hides
// everything. The hero runs inside the drum, so the pieces ahead climb
// towards the camera and come in over the top edge of the screen, nearer
// than the fog's end from the game view. The width is not checked: the three
// lanes fill a narrow band in the middle of any window. Without a camera
// nothing is hidden.
void AutoPlayer::WatchPieces() {
    const auto& pieces = drum_->PathPieces();
    const Nuvra::Platform::Camera* camera = Nuvra::Platform::Camera::Main();
    glm::mat4 viewProjection(1.0f);
    float farthest = 0.0f;
    if (camera != nullptr) {
        viewProjection = camera->ProjectionMatrix(1.0f) * camera->ViewMatrix();
        farthest = Nuvra::Platform::RenderSettings::FogEnabled() ? Nuvra::Platform::RenderSettings::FogEnd()
                                                                 : camera->FarClip();
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t index = SeenIndex(*pieces[i]);
        if (index >= seenAt_.size() || seenPieces_[index] != pieces[i] || seenAt_[index] >= 0.0) continue;
        bool inView = true;
        const auto& cells = drum_->PieceCells(i);
        const PathElement* cell = cells.empty() ? nullptr : cells[cells.size() / 2];
        if (camera != nullptr && cell != nullptr) {
            const glm::vec4 clip = viewProjection * glm::vec4(cell->GetTransform().Position(), 1.0f);
            inView = clip.w > 0.0f && clip.w <= farthest && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
        }
        if (inView) seenAt_[index] = clock_;
    }
}

bool AutoPlayer::Known(std::size_t piece) const {
    const std::size_t index = SeenIndex(*drum_->PathPieces()[piece]);
    if (index >= seenAt_.size() || seenAt_[index] < 0.0) return false;
    return clock_ - seenAt_[index] >= static_cast<double>(settings_.ReactionMs) / 1000.0;
}

void AutoPlayer::Tap(int direction) {
    if (settings_.Finger) {
        settings_.Finger(direction);
    } else {
        InputManager* input = InputManager::Instance();
        if (input == nullptr) return;
        // A left tap moves to the lane numbered one higher.
        if (direction > 0) {
            input->TapLeftButton();
        } else {
            input->TapRightButton();
        }
    }
    tapCooldown_ = TapInterval;
    DrawTapError();
}

// A person's tap lands a little before or after the moment they meant; each
// tap gets its own error, kept until it is made. The errors spread as a bell
// around zero with the jitter as standard deviation (a sum of twelve uniform
// draws: the stream's own mapping, the same on every library), so now and
// then a tap is badly off, as a person's is.
void AutoPlayer::DrawTapError() {
    if (settings_.JitterMs <= 0.0f) return;
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i) sum += Random::Range(0.0f, 1.0f);
    tapError_ = (sum - 6.0f) * settings_.JitterMs / 1000.0f;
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
    const float piecesPerSecond = drum_->CurrentRotationSpeed() / std::max(step, 1e-3f);
    // An early tap is planned as though the drum had already turned on by the error.
    const float early = tapError_ < 0.0f ? -tapError_ * piecesPerSecond : 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float ahead = first / step + static_cast<float>(i) - early;
        if (ahead < -BesideMargin) continue;
        const int slot = static_cast<int>(std::floor(ahead + 0.5f));
        if (slot >= Slots) break;  // the rest lie further ahead still
        if (slot < 0) continue;
        // Obstacles not seen for a reaction time yet are planned around as if absent.
        if (settings_.ReactionMs > 0.0f && !Known(i)) continue;
        const auto& cells = drum_->PieceCells(i);
        for (std::size_t lane = 0; lane < cells.size() && lane < 3; ++lane) {
            if (cells[lane] != nullptr && cells[lane]->HasObstacle()) blocked[lane][slot] = true;
        }
    }
    // A lane change takes a few slots at this speed; both lanes must stay clear meanwhile.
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
    const int direction = target > current ? 1 : -1;
    if (tapError_ <= 0.0f) {
        Tap(direction);
        return;
    }
    pendingTap_ = direction;
    pendingDelay_ = tapError_;
}

void AutoPlayer::Update() {
    if (!drum_ || !hero_) {
        SetEnabled(false);  // nothing left to play on
        return;
    }
    const float dt = Nuvra::Platform::Time::DeltaTime();
    if (settings_.ReactionMs > 0.0f) {
        clock_ += static_cast<double>(dt);
        WatchPieces();
    }
    if (!inRun_) {
        if (!settings_.StartsRuns) return;
        restartTimer_ -= dt;
        if (restartTimer_ > 0.0f) return;
        GameManager* manager = GameManager::Instance();
        if (manager == nullptr) return;
        manager->ResetGame();
        manager->StartGame();
        inRun_ = true;
        DrawTapError();
        return;
    }
    if (const RunPause* pause = pause_.Get(); pause != nullptr && pause->IsHeld()) return;
    if (pendingTap_ == 0) {
        tapCooldown_ -= dt;
        if (tapCooldown_ <= 0.0f) Steer();
    }
    // The decided tap lands once its jitter has passed, perhaps this very frame.
    if (pendingTap_ != 0) {
        if (pendingDelay_ <= 0.0f) {
            Tap(pendingTap_);
            pendingTap_ = 0;
        }
        pendingDelay_ -= dt;
    }
}

}  // namespace Nuvra::Games::Rolvex
