#pragma once
// Designer values of the main scene that live outside the game records: the
// drum, the hero, the score, the gem, the obstacles' crash tweens, the effect,
// the sounds and the music. Loaded from assets/scene.json and checked against the game
// records it names.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "definitions/GameDefinitions.h"
#include "platform/json/LoadResult.h"
#include "platform/math/AnimationCurve.h"
#include "platform/particles/ParticleSystem.h"

namespace Nuvra::Games::Rolvex {

struct DrumDef {
    int NumPaths = 40;
    float Radius = 20.0f;
    float PathElementWidth = 1.0f;
    float AccelerationDuration = 3.0f;
    Nuvra::Platform::AnimationCurve AccelerationCurve;
};

struct HeroDef {
    /// Rest position: the middle lane.
    glm::vec3 Position{0.0f};
    float ChangeLaneDuration = 0.2f;
    Nuvra::Platform::AnimationCurve ChangeLaneAnimationCurve;
    float ChangeLaneRotDuration = 0.2f;
    Nuvra::Platform::AnimationCurve ChangeLaneRotAnimationCurve;
    Nuvra::Platform::AnimationCurve RotationAnimationCurve;
    /// One template per hero, in the order of the hero list.
    std::vector<std::string> Models;
    /// The running dust's colour for each hero, in the same order.
    std::vector<Nuvra::Platform::Color> DustColors;
    Nuvra::Platform::ParticleSettings Explosion;
};

/// How a run is held and revived.
struct RunDef {
    /// Seconds of the 3-2-1 between a resume (or a continue) and the drum turning again.
    float ResumeCountdown = 3.0f;
    /// Seconds after a continue in which obstacles pass through the hero.
    float ContinueGrace = 2.0f;
};

/// A tween the scene puts on objects; Kind is "PositionLocal", "Rotation" or "Scale".
struct TweenDef {
    std::string Kind;
    int Tag = 0;
    float Delay = 0.0f;
    float Duration = 0.0f;
    bool Loop = false;
    Nuvra::Platform::AnimationCurve Curve;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
};

struct SoundDef {
    /// File inside the assets folder, relative to it (checked at load).
    std::string Clip;
    float VolumeScale = 1.0f;
    /// Length in seconds, for the headless mixer's record.
    float Duration = 0.5f;
};

/// The music: a loop for the menu, one for the run, and optionally a layer that
/// plays in step over the run loop and rises with the level.
struct MusicDef {
    SoundDef Menu;
    SoundDef Run;
    /// No Clip: the run has no layer.
    SoundDef RunIntense;
    /// The level at which the layer is at full volume; it rises to it level by level.
    int RunIntenseFullAtLevel = 3;
    /// The music's share of the volume, kept under the effects.
    float Volume = 0.7f;
    /// Seconds over which one loop gives way to the other.
    float CrossfadeSeconds = 1.0f;
};

/// A camera viewpoint inside the rig.
struct ViewpointDef {
    glm::vec3 Position{0.0f};
    /// Euler angles in degrees.
    glm::vec3 Rotation{0.0f};
};

struct CameraDef {
    float MovementSmooth = 4.0f;
    float FieldOfView = 60.0f;
    ViewpointDef Menu;
    ViewpointDef Game;
    ViewpointDef Shop;
};

struct FogDef {
    float Start = 10.0f;
    float End = 40.0f;
};

/// A small behaviour put on one node of a template's model; Node "" is the model's root.
/// Kind: RandomColor (Colors), RandomMaterial (Materials: names of materials),
/// RandomRotation (RotateX/Y/Z, RotateOnEnable, RotateOnAwake), SimpleRotation
/// (MinY, MaxY, Speed) or FreezePosition (FreezeX/Y/Z).
struct DecorationDef {
    std::string Template;
    std::string Node;
    std::string Kind;
    std::vector<Nuvra::Platform::Color> Colors;
    std::vector<std::string> Materials;
    bool Flags[5] = {false, false, false, false, false};
    float MinY = 0.0f;
    float MaxY = 360.0f;
    float Speed = 0.0f;
};

struct SceneDefs {
    DrumDef drum;
    HeroDef hero;
    int PointsToAddOnNewPath = 1;
    int PointsFactorToLevelUp = 500;
    /// Template of the gem.
    std::string Gem;
    /// Crash tweens put on every obstacle.
    std::vector<TweenDef> ObstacleCrash;
    SoundDef ButtonClick, GemObtained, GameOver, Error, Tap, LevelUp;
    /// Played with the game-over screen's flash when a run beat the best score.
    SoundDef NewBest;
    RunDef run;
    MusicDef music;
    CameraDef camera;
    FogDef fog;
    /// Template of the blob shadow under the hero, and the dust the hero kicks up while running.
    std::string Shadow;
    Nuvra::Platform::ParticleSettings Dust;
    std::vector<DecorationDef> decorations;
};

/// Angle under which one cell of `width` is seen from the axis of a drum of `radius`, in degrees.
float DrumCellAngle(float width, float radius);

/// Sound clips are checked against the folder of `file`.
LoadResult<SceneDefs> LoadSceneDefs(const std::filesystem::path& file, const GameDefinitions& game);
/// Without `assetsFolder` clips are checked as written only (no look at links on disk).
LoadResult<SceneDefs> LoadSceneDefsFromText(std::string_view text, const std::string& fileName,
                                            const GameDefinitions& game,
                                            const std::filesystem::path& assetsFolder = {});

}  // namespace Nuvra::Games::Rolvex
