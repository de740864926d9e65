/*
 * Runs an endless track as a ring of pieces on a turning drum. Awake builds the pieces and fills
 * the pools, then Start lays out the first ring and subscribes to the run events. Update turns the
 * drum, and a front piece that enters the recycle window is swung to the far end, given its
 * ambient and refilled with obstacles, gems and decorations. The count of placed pieces drives the
 * obstacle schedule and the ambient changes. Coroutines handle the speed ramp and the sky blend,
 * and since StopAllCoroutines ends both kinds, Accelerate restarts an interrupted sky change.
 */
#include "gameplay/PathGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "definitions/Game.h"
#include "definitions/SceneDefs.h"
#include "gameplay/GameManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/Pools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSettings.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Color;
using Nuvra::Platform::Coroutine;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::Material;
using Nuvra::Platform::NextFrame;
using Nuvra::Platform::Random;
using Nuvra::Platform::RenderSettings;
using Nuvra::Platform::Time;
using Nuvra::Platform::Transform;
using Nuvra::Platform::WaitForSeconds;

namespace {
const glm::vec3 DrumAxis{0.0f, 0.0f, 1.0f};
const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float AnimatedSkyDuration = 5.0f;
constexpr double SkyChangeDelay = 2.0;

struct ScheduleRow {
    int upTo;  // last progress of the row, modulo 1000
    int minLaneChange;
    int maxLaneChange;
    float obstacleProb;
};
// Rows must ascend by upTo and end at 999, since Update takes the first row that reaches p.
// Progress 1250 gives p = 250 and so the row ending at 299: a lane change after 3 to 5 pieces,
// obstacle chance 0.5.
constexpr ScheduleRow Schedule[] = {
    {9, 10, 10, 0.7f},  {49, 3, 7, 0.1f},   {99, 5, 7, 0.3f},   {199, 2, 8, 0.6f}, {299, 3, 5, 0.5f},
    {399, 3, 4, 0.7f},  {499, 3, 6, 0.2f},  {599, 6, 8, 0.4f},  {699, 4, 4, 0.5f}, {799, 3, 5, 0.5f},
    {899, 5, 5, 0.7f},  {949, 2, 2, 0.9f},  {999, 5, 5, 0.1f},
};
}  // namespace

// --- placement schedule ---------------------------------------------------

void PathGenerator::ObstaclePlacement::Setup(int minLaneChange, int maxLaneChange, float obstacleProb) {
    MinLaneChange = minLaneChange;
    MaxLaneChange = maxLaneChange;
    ObstacleProb = obstacleProb;
}

void PathGenerator::ObstaclePlacement::Update(int totalProgress) {
    // The second modulo keeps a negative progress in 0..999: -1 becomes 999.
    const int p = ((totalProgress % 1000) + 1000) % 1000;
    for (const ScheduleRow& row : Schedule) {
        if (p <= row.upTo) {
            Setup(row.minLaneChange, row.maxLaneChange, row.obstacleProb);
            return;
        }
    }
}

int PathGenerator::ObstaclePlacement::GetNextFreeLaneChange() const {
    return Random::Range(MinLaneChange, MaxLaneChange + 1);
}

bool PathGenerator::ObstaclePlacement::ShouldPlaceObstacle() const { return Random::Value() < ObstacleProb; }

// --- the drum ---------------------------------------------------------------

PathGenerator::PathGenerator(DrumSettings settings, std::vector<Nuvra::Platform::Template> lanePrefabs,
                             std::vector<std::shared_ptr<const Material>> ambientSkies)
    : _pathElementWidth(settings.PathElementWidth),
      _numPaths(settings.NumPaths),
      _radius(settings.Radius),
      _accelerationCurve(std::move(settings.AccelerationCurve)),
      _accelerationDuration(settings.AccelerationDuration),
      _lanePrefabs(std::move(lanePrefabs)),
      _ambientSkies(std::move(ambientSkies)) {}

float PathGenerator::CalculateAngleBetweenElements(float width, float radius) { return DrumCellAngle(width, radius); }

// The drum and its pieces turn about z only, so the angle is the quaternion's own.
float PathGenerator::PieceAngle(const Transform& piece) { return Nuvra::Platform::RollOf(piece.Rotation()); }

float PathGenerator::AngleOf(const glm::vec3& point) const {
    // A piece turned by a about z puts its cells at (sin a, -cos a) times their distance.
    const glm::vec3 offset = point - GetTransform().Position();
    float degrees = glm::degrees(std::atan2(offset.x, -offset.y));
    if (degrees < 0.0f) degrees += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to 360 once 360 is added; returning 0 keeps
    // the result in [0, 360).
    return degrees >= 360.0f ? 0.0f : degrees;
}

void PathGenerator::Awake() {
    for (auto& buffer : _skyBuffers) {
        buffer = std::make_shared<Material>();
        // Every sky copied in once, so that the copies of a sky change fit the storage they find.
        for (const auto& sky : _ambientSkies) {
            if (sky) *buffer = *sky;
        }
    }
    // Cells hang at least one radius below the axis, so lifting the drum by the radius puts the
    // lowest cell's origin at or just under height 0.
    GetTransform().SetPosition({0.0f, _radius, 0.0f});
    _angleBetweenElements = CalculateAngleBetweenElements(_pathElementWidth, _radius);
    InstantiateInitialElements();
    FillPools();
}

void PathGenerator::FillPools() {
    // Everything the ring can hold at once is made now, so that play never
    // instantiates: each piece has an obstacle on every lane but the free
    // one, a gem on any lane, a decoration on each outer lane.
    const std::size_t pieces = _pathPieces.size();
    const std::size_t lanes = _lanePrefabs.size();
    // Decorations stand on lanes 0 and 2, so three lanes give two outer ones. Ten such pieces then
    // ask for 20 obstacles, 30 gems and 20 decorations.
    const std::size_t outerLanes = (lanes > 0 ? 1 : 0) + (lanes > 2 ? 1 : 0);
    if (ObstaclePool* obstacles = ObstaclePool::Instance()) obstacles->Fill(pieces * (lanes > 0 ? lanes - 1 : 0));
    if (StarPool* stars = StarPool::Instance()) stars->Fill(pieces * lanes);
    if (SidePropsPool* props = SidePropsPool::Instance()) props->Fill(pieces * outerLanes);
}

void PathGenerator::InstantiateInitialElements() {
    const auto lanes = static_cast<int>(_lanePrefabs.size());
    const float variation = Game::Path().RadiusVariation;
    _pathPieces.reserve(static_cast<std::size_t>(_numPaths));
    _pieceCells.reserve(static_cast<std::size_t>(_numPaths));
    for (int a = 0; a < _numPaths; ++a) {
        GameObject* piece = GameObject::Create("PathPivot_" + std::to_string(a), &GetTransform());
        piece->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        std::vector<PathElement*>& cells = _pieceCells.emplace_back();
        for (int i = 0; i < lanes; ++i) {
            GameObject* cell = _lanePrefabs[static_cast<std::size_t>(i)].Instantiate(&piece->GetTransform());
            // Each cell gets its own random depth, drawn once here and kept through recycling.
            const float u = Random::Range(0.0f, variation);
            cell->GetTransform().SetLocalRotation(NoRotation);
            cell->GetTransform().SetLocalPosition(
                {0.0f, -_radius - u, _pathElementWidth * static_cast<float>(i) - static_cast<float>(lanes - 1) * 0.5f});
            cells.push_back(cell->GetComponent<PathElement>());
        }
        _pathPieces.push_back(&piece->GetTransform());
    }
}

void PathGenerator::Start() {
    OnResetGame();
    ListenToRunEvents(LifetimeSubscriptions());
}

// Null both for a lane past the last child and for a child without a PathElement, so callers test
// the result.
PathElement* PathGenerator::CellOf(const Transform& piece, std::size_t lane) const {
    return lane < piece.ChildCount() ? piece.GetChild(lane)->GetGameObject().GetComponent<PathElement>() : nullptr;
}

void PathGenerator::OnResetGame() {
    GetTransform().SetLocalRotation(NoRotation);
    _pathPiecesPlaced = 0;
    _currentRotationSpeed = 0.0f;
    _freeLane = 1;
    _unchangedFreeLaneCounter = 0;
    _nextFreeLaneChange = 10;
    _angleOffsetToEnd = 0.0f;
    const auto& ambients = Game::Ambients();
    _currentAmbient = _firstAmbient >= 0 && _firstAmbient < static_cast<int>(ambients.size()) ? _firstAmbient : 0;
    if (!ambients.empty()) {
        const AmbientDef& first = ambients[static_cast<std::size_t>(_currentAmbient)];
        ChangeSky(first.FogColor, _currentAmbient, false);
        _nextAmbientChange = first.Duration;
    }
    for (std::size_t i = 0; i < _pathPieces.size(); ++i) {
        Transform& piece = *_pathPieces[i];
        piece.SetLocalRotation(NoRotation);
        // The rotation was just cleared, so piece i stands i steps round, in list order rather
        // than creation order, since recycling reorders the list.
        piece.Rotate(DrumAxis, _angleBetweenElements * static_cast<float>(i));
        for (std::size_t lane = 0; lane < piece.ChildCount(); ++lane) {
            if (PathElement* cell = CellOf(piece, lane)) cell->SetCurrentAmbient(_currentAmbient);
        }
        UpdateObstaclesInPathPiece(piece);
    }
    // A recycled piece turns by one step for each piece in the ring, landing one step beyond the
    // last. With 10 pieces 5 degrees apart, the front one goes from 0 to 50 while the last stands
    // at 45.
    _angleOffsetToEnd = _angleBetweenElements * static_cast<float>(_numPaths);
}

void PathGenerator::Update() {
    // Pieces are laid out at rising angles and a positive speed turns the drum the other way, so
    // their angles fall until the front piece meets the recycle window.
    GetTransform().Rotate(DrumAxis, -(_currentRotationSpeed * Time::DeltaTime()));
    // A loop, because a long frame can carry several pieces into the window.
    while (!_pathPieces.empty()) {
        Transform& first = *_pathPieces.front();
        if (!InRecycleWindow(PieceAngle(first))) break;
        RotatePathElementToTheEnd(first);
        // Must run before the refill, which picks decorations by the current ambient and advances
        // the piece count tested here.
        CheckAmbientChange(first);
        UpdateObstaclesInPathPiece(first);
        // Both lists shift together so that equal indices keep meaning the same piece; the next
        // oldest becomes the front.
        std::rotate(_pathPieces.begin(), _pathPieces.begin() + 1, _pathPieces.end());
        std::rotate(_pieceCells.begin(), _pieceCells.begin() + 1, _pieceCells.end());
    }
}

void PathGenerator::RotatePathElementToTheEnd(Transform& piece) {
    piece.Rotate(DrumAxis, _angleOffsetToEnd);
    // Raised while the cells still carry their old contents; OnPieceFilled follows once they are
    // refilled.
    OnPathRotatedToEnd.Raise();
}

void PathGenerator::CheckAmbientChange(Transform& piece) {
    const auto& ambients = Game::Ambients();
    if (_pathPiecesPlaced >= _nextAmbientChange && !ambients.empty()) {
        _currentAmbient = (_currentAmbient + 1) % static_cast<int>(ambients.size());
        const AmbientDef& next = ambients[static_cast<std::size_t>(_currentAmbient)];
        // The threshold is a running total of pieces: durations of 50 and 80 put the changes at 50
        // and 130.
        _nextAmbientChange += next.Duration;
        _ambientChangeProb = 0.1f;
        ChangeSky(next.FogColor, _currentAmbient, true);
    }
    for (std::size_t lane = 0; lane < piece.ChildCount(); ++lane) {
        PathElement* cell = CellOf(piece, lane);
        if (cell == nullptr) continue;
        // The new look creeps in: a cell takes it with chance 0.1 on the first piece, 0.2 on the
        // next, and almost surely by the tenth. A cell passed over keeps its old look until its
        // piece is recycled again.
        if (Random::Value() <= _ambientChangeProb) cell->SetCurrentAmbient(_currentAmbient);
    }
    _ambientChangeProb += 0.1f;
}

bool PathGenerator::ShouldPlaceStar() const { return _pathPiecesPlaced >= 2 && Random::Value() < 0.1f; }

void PathGenerator::UpdateObstaclesInPathPiece(Transform& piece) {
    _obstaclePlacement.Update(_pathPiecesPlaced);
    const std::size_t lanes = piece.ChildCount();
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        if (PathElement* cell = CellOf(piece, lane)) {
            // Everything goes back to the pools before anything is taken, so the refill can draw
            // on what this piece held.
            cell->RemoveObstacle();
            cell->RemoveStar();
            cell->RemoveSideProp();
        }
    }
    // The old free lane stays clear on the piece where the lane changes. Going from 1 to 2, lanes
    // 1 and 2 are both open, so the hero can cross.
    const int previousFreeLane = _freeLane;
    if (_unchangedFreeLaneCounter >= _nextFreeLaneChange) {
        _unchangedFreeLaneCounter = 0;
        _nextFreeLaneChange = _obstaclePlacement.GetNextFreeLaneChange();
        // The free lane moves by one at a time: from the middle to either side with equal chance,
        // from a side back to the middle.
        if (_freeLane == 1) {
            _freeLane = Random::Value() < 0.5f ? 0 : 2;
        } else {
            _freeLane = 1;
        }
    }
    const AmbientDef& ambient = Game::Ambients()[static_cast<std::size_t>(_currentAmbient)];
    const SidePropsDef& decoration = Game::SideProps()[static_cast<std::size_t>(ambient.SidePropIndex)];
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        PathElement* cell = CellOf(piece, lane);
        if (cell == nullptr) continue;
        const int i = static_cast<int>(lane);
        if (i != previousFreeLane && i != _freeLane && _obstaclePlacement.ShouldPlaceObstacle()) {
            if (_pathPiecesPlaced > 0) cell->AddObstacle();
        } else if (ShouldPlaceStar()) {
            cell->AddStar();
        }
        if (i == 0 || i == 2) {
            bool place = false;
            // Separation 3 decorates both sides of one piece in three; 0 draws for each side on
            // its own; a negative value places nothing.
            if (decoration.Separation >= 1) {
                place = _sidePropsCounter == 0;
            } else if (decoration.Separation == 0) {
                place = Random::Value() < decoration.Probability;
            }
            if (place) {
                if (i == 0) {
                    cell->AddSideProp(-1.0f, 180.0f);
                } else {
                    cell->AddSideProp(1.0f, 0.0f);
                }
            }
        }
    }
    if (decoration.Separation >= 1) {
        _sidePropsCounter += 1;
        // Not a test for equality, since an ambient change can bring a smaller separation: a
        // counter of 4 meeting separation 2 becomes 5 and wraps to 0.
        if (_sidePropsCounter >= decoration.Separation) _sidePropsCounter = 0;
    }
    _unchangedFreeLaneCounter += 1;
    _pathPiecesPlaced += 1;
    OnPieceFilled.Raise(piece);
}

// --- speed ----------------------------------------------------------------------

void PathGenerator::OnStartGame() {
    const auto& heroes = Game::CharactersShopData();
    const SaveDataManager* save = SaveDataManager::Instance();
    const std::size_t hero = save ? static_cast<std::size_t>(save->PlayedHero()) : 0;
    _maxRotationSpeed = hero < heroes.size() ? heroes[hero].Speed : 0.0f;
    _currentRotationSpeed = _maxRotationSpeed;
    StopAllCoroutines();
    StartCoroutine(AccelerateCoroutine());
}

Coroutine PathGenerator::AccelerateCoroutine() {
    float timer = 0.0f;
    while (timer < _accelerationDuration) {
        // Clamping keeps the ramp between 0 and the hero's speed even if the curve overshoots.
        const float c = Nuvra::Platform::Mathf::Clamp01(_accelerationCurve.Evaluate(timer / _accelerationDuration));
        _currentRotationSpeed = _maxRotationSpeed * c;
        timer += Time::DeltaTime();
        co_await NextFrame{};
    }
    // Reached at once when the duration is 0, and settles at full speed whatever the curve ends
    // on.
    _currentRotationSpeed = _maxRotationSpeed;
}

void PathGenerator::OnEndGame() {
    StopAllCoroutines();
    _currentRotationSpeed = 0.0f;
}

// The drum stays at the zero speed set by OnEndGame until Accelerate is called.
void PathGenerator::OnContinueGame() {}

void PathGenerator::Accelerate() {
    StopAllCoroutines();
    // The stop above also ended a sky change under way, so it begins again from the colours now
    // shown, delay included.
    if (_skyChanging) {
        const auto& ambients = Game::Ambients();
        const auto ambient = static_cast<std::size_t>(_currentAmbient);
        if (ambient < ambients.size()) ChangeSky(ambients[ambient].FogColor, _currentAmbient, true);
    }
    StartCoroutine(AccelerateCoroutine());
}

// --- sky ----------------------------------------------------------------------------

void PathGenerator::ChangeSky(const Color& fogColor, int ambient, bool animate) {
    if (_changeSkyCoroutine) StopCoroutine(_changeSkyCoroutine);
    _skyChanging = animate;
    _changeSkyCoroutine = StartCoroutine(ChangeSkyCoroutine(fogColor, ambient, animate ? AnimatedSkyDuration : 0.0f));
}

// The colour is taken by value because the caller's reference may be gone when the coroutine
// resumes.
Coroutine PathGenerator::ChangeSkyCoroutine(Color fogColor, int ambient, float duration) {
    // Two buffers that are not on screen take the start and end copies.
    const std::shared_ptr<Material> current = RenderSettings::SkyMaterial();
    std::shared_ptr<Material> startCopy;
    std::shared_ptr<Material> endCopy;
    // Needs two buffers besides the one on screen, as both copies are written below.
    for (auto& buffer : _skyBuffers) {
        if (buffer == current) continue;
        if (!startCopy) {
            startCopy = buffer;
        } else if (!endCopy) {
            endCopy = buffer;
        }
    }
    const Color startFog = RenderSettings::FogColor();
    const auto& target = _ambientSkies[static_cast<std::size_t>(ambient)];
    // Copy-assignments into the reused buffers: no temporary material.
    if (current) {
        *startCopy = *current;
    } else if (target) {
        *startCopy = *target;
    }
    if (target) {
        *endCopy = *target;
    } else {
        *endCopy = *startCopy;
    }

    if (duration > 0.0f) {
        co_await WaitForSeconds{SkyChangeDelay};
        float timer = 0.0f;
        while (timer < duration) {
            const float t = timer / duration;
            RenderSettings::SetFogColor(Nuvra::Platform::LerpColor(startFog, fogColor, t));
            // The blend writes into the material on screen, so the start must be a separate copy,
            // or each step would begin from the last result.
            if (const std::shared_ptr<Material> sky = RenderSettings::SkyMaterial()) sky->Lerp(*startCopy, *endCopy, t);
            timer += Time::DeltaTime();
            co_await NextFrame{};
        }
    }
    // The last t in the loop is below 1, so the exact end values are set here.
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetSkyMaterial(endCopy);
    _skyChanging = false;
}

}  // namespace Nuvra::Games::Rolvex
