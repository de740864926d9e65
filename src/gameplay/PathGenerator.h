#pragma once
// The drum: a ring of path pieces turning under the hero about its z axis.
// Pieces that pass far enough behind are turned on to the far end and filled
// again, so a run never ends by itself. It also owns the run's speed ramp and
// the cycle of ambients (fog, sky and the look of the cells).

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "gameplay/RunEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"
#include "platform/events/StaticEvent.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace Nuvra::Games::Rolvex {

class PathElement;

/// Designer values of the drum.
struct DrumSettings {
    int NumPaths = 40;
    float Radius = 20.0f;
    float PathElementWidth = 1.0f;
    Nuvra::Platform::AnimationCurve AccelerationCurve;
    float AccelerationDuration = 3.0f;
};

class PathGenerator : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    /// Raised once for every piece turned to the end of the ring.
    static inline Nuvra::Platform::StaticEvent<> OnPathRotatedToEnd;

    /// The fill schedule of the current piece.
    class ObstaclePlacement {
    public:
        int MinLaneChange = 10;
        int MaxLaneChange = 10;
        float ObstacleProb = 0.7f;

        /// Sets the row of the schedule for this progress (it repeats every 1000 pieces).
        void Update(int totalProgress);
        /// Uniform in [MinLaneChange, MaxLaneChange], both included.
        int GetNextFreeLaneChange() const;
        bool ShouldPlaceObstacle() const;

    private:
        void Setup(int minLaneChange, int maxLaneChange, float obstacleProb);
    };

    /// `lanePrefabs` in lane order; `ambientSkies` one per ambient, in order.
    PathGenerator(DrumSettings settings, std::vector<Nuvra::Platform::Template> lanePrefabs,
                  std::vector<std::shared_ptr<const Nuvra::Platform::Material>> ambientSkies);

    /// Raised after each piece is filled (tools and bots read its cells).
    Nuvra::Platform::Event<const Nuvra::Platform::Transform&> OnPieceFilled;

    /// Pieces in ring order; element 0 is the piece furthest behind.
    const std::vector<Nuvra::Platform::Transform*>& PathPieces() const { return _pathPieces; }
    /// The lane cells of PathPieces()[index], in lane order.
    const std::vector<PathElement*>& PieceCells(std::size_t index) const { return _pieceCells[index]; }
    /// The angle about the drum's axis, in the pieces' measure (0 straight
    /// below the axis, [0, 360)), at which `point` lies.
    float AngleOf(const glm::vec3& point) const;
    /// Calls `visit(index)` for each piece of PathPieces() whose angle is
    /// within `halfWidth` degrees of `angle`. The ring is evenly spaced, so
    /// the pieces are found from the first one's angle without visiting the rest.
    template <typename Visit>
    void ForEachPieceNear(float angle, float halfWidth, Visit visit) const;
    int PathPiecesPlaced() const { return _pathPiecesPlaced; }
    int FreeLane() const { return _freeLane; }
    int CurrentAmbient() const { return _currentAmbient; }
    /// Runs start in this ambient instead of the first (screenshots and checks of
    /// every ambient); one out of range keeps the first. Takes effect at the next reset.
    void SetFirstAmbient(int ambient) { _firstAmbient = ambient; }
    int NextAmbientChange() const { return _nextAmbientChange; }
    float AmbientChangeProb() const { return _ambientChangeProb; }
    int SidePropsCounter() const { return _sidePropsCounter; }
    float CurrentRotationSpeed() const { return _currentRotationSpeed; }
    float MaxRotationSpeed() const { return _maxRotationSpeed; }
    float AngleBetweenElements() const { return _angleBetweenElements; }
    float Radius() const { return _radius; }
    const ObstaclePlacement& Placement() const { return _obstaclePlacement; }

    /// A continued run: the drum eases up again from a standstill to the run's speed,
    /// and a sky change that the crash cut short plays on to the current ambient.
    void Accelerate();

    /// Angle under which one cell width is seen from the axis, in degrees.
    static float CalculateAngleBetweenElements(float width, float radius);
    /// The piece's world angle about z in [0, 360).
    static float PieceAngle(const Nuvra::Platform::Transform& piece);
    /// A piece this far round has passed behind the hero: strictly between 180 and 355.
    static bool InRecycleWindow(float angle) { return angle > 180.0f && angle < 355.0f; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;

    void InstantiateInitialElements();
    void FillPools();
    void RotatePathElementToTheEnd(Nuvra::Platform::Transform& piece);
    void CheckAmbientChange(Nuvra::Platform::Transform& piece);
    void UpdateObstaclesInPathPiece(Nuvra::Platform::Transform& piece);
    bool ShouldPlaceStar() const;
    void ChangeSky(const Nuvra::Platform::Color& fogColor, int ambient, bool animate);
    Nuvra::Platform::Coroutine AccelerateCoroutine();
    Nuvra::Platform::Coroutine ChangeSkyCoroutine(Nuvra::Platform::Color fogColor, int ambient, float duration);
    PathElement* CellOf(const Nuvra::Platform::Transform& piece, std::size_t lane) const;

    int _nextAmbientChange = 100;
    int _currentAmbient = 0;
    int _firstAmbient = 0;
    float _ambientChangeProb = 0.0f;
    int _freeLane = 1;
    int _unchangedFreeLaneCounter = 0;
    int _nextFreeLaneChange = 10;
    int _sidePropsCounter = 0;
    ObstaclePlacement _obstaclePlacement;
    Nuvra::Platform::CoroutineHandle _changeSkyCoroutine;
    bool _skyChanging = false;  // an animated change has begun and not reached its end
    float _pathElementWidth = 1.0f;
    int _numPaths = 0;
    float _radius = 0.0f;
    float _maxRotationSpeed = 0.0f;
    float _currentRotationSpeed = 0.0f;
    Nuvra::Platform::AnimationCurve _accelerationCurve;
    float _accelerationDuration = 0.0f;
    float _angleBetweenElements = 0.0f;
    float _angleOffsetToEnd = 0.0f;
    std::vector<Nuvra::Platform::Transform*> _pathPieces;
    std::vector<std::vector<PathElement*>> _pieceCells;  // turned with _pathPieces
    int _pathPiecesPlaced = 0;

    std::vector<Nuvra::Platform::Template> _lanePrefabs;
    std::vector<std::shared_ptr<const Nuvra::Platform::Material>> _ambientSkies;
    // Sky changes blend between copies; three reused buffers keep them allocation-free.
    std::array<std::shared_ptr<Nuvra::Platform::Material>, 3> _skyBuffers;
};

template <typename Visit>
void PathGenerator::ForEachPieceNear(float angle, float halfWidth, Visit visit) const {
    if (_pathPieces.empty() || _angleBetweenElements <= 0.0f) return;
    const float first = PieceAngle(*_pathPieces.front());
    // Piece k sits k steps past the first; the wanted angle is `ahead` past it
    // modulo a turn, so it is matched a turn lower (just before the first
    // piece), as it is, and further turns on while the ring reaches.
    float ahead = std::fmod(angle - first, 360.0f);
    if (ahead < 0.0f) ahead += 360.0f;
    const auto last = static_cast<long>(_pathPieces.size()) - 1;
    const float span = static_cast<float>(last) * _angleBetweenElements;
    for (float offset = ahead - 360.0f; offset - halfWidth <= span; offset += 360.0f) {
        const long from = std::max(0L, static_cast<long>(std::ceil((offset - halfWidth) / _angleBetweenElements)));
        const long to = std::min(last, static_cast<long>(std::floor((offset + halfWidth) / _angleBetweenElements)));
        for (long k = from; k <= to; ++k) visit(static_cast<std::size_t>(k));
    }
}

}  // namespace Nuvra::Games::Rolvex
