// scene.json through the game's scene loader, against the game's own game.json
// and assets folder, as the game loads it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "definitions/SceneDefs.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Fuzz::Check;

// Loaded once per process, so every input is judged against the same definitions. If the asset
// does not load, the first input aborts before its own text is parsed.
const GameDefinitions& Game() {
    static const GameDefinitions game = [] {
        const auto loaded = LoadGameDefinitionsFromText(Nuvra::Fuzz::AssetText("game.json"), "game.json");
        Check(loaded.Ok(), "the assets' game.json loads");
        return loaded.Value();
    }();
    return game;
}

// The strict comparison refuses two keys at one time, so 0, 0.5, 0.5 fails. A lone key never
// enters that loop, which leaves the finite test to catch a NaN time there.
void CheckCurve(const Nuvra::Platform::AnimationCurve& curve) {
    const auto& keys = curve.Keys();
    Check(!keys.empty(), "a curve has keys");
    for (std::size_t i = 1; i < keys.size(); ++i) Check(keys[i - 1].Time < keys[i].Time, "curve keys in time order");
    for (const auto& key : keys) Check(std::isfinite(key.Time) && std::isfinite(key.Value), "finite curve keys");
}

void CheckSound(const SoundDef& sound) {
    const std::filesystem::path clip(sound.Clip);
    Check(!sound.Clip.empty() && clip.is_relative(), "a sound clip relative to the assets");
    // Folding is done on the text alone, without asking the disk. "a/../b" becomes "b" and passes,
    // while "a/../../b" becomes "../b". In a relative path the ".." parts that survive stand at
    // the front, so looking at the first part is enough.
    const std::filesystem::path normal = clip.lexically_normal();
    // An empty path has no first part to dereference, hence the test before begin().
    Check(normal.empty() || *normal.begin() != "..", "a sound clip inside the assets");
    Check(sound.Duration > 0.0f && sound.VolumeScale >= 0.0f && sound.VolumeScale <= 4.0f, "sound values");
}

// Judges the scene by itself and against the game definitions, which must be the ones the loader
// was given: model, template and material names are looked up there.
void CheckUsable(const SceneDefs& scene, const GameDefinitions& game) {
    Check(scene.drum.NumPaths >= 1 && scene.drum.NumPaths <= 1000, "a bounded ring of pieces");
    Check(scene.drum.Radius > 0.0f && scene.drum.Radius <= 1000.0f && scene.drum.PathElementWidth > 0.0f,
          "drum geometry");
    const float angle = DrumCellAngle(scene.drum.PathElementWidth, scene.drum.Radius);
    // At 0.1 degrees a piece, a full turn holds at most 3600 of them. The small allowance here and
    // on the next check absorbs float rounding at the exact limit.
    Check(angle >= 0.1f - 1e-4f, "a turn of the drum holds a bounded number of pieces");
    // 90 pieces of 2 degrees make 180 and pass; 91 make 182 and fail.
    Check(static_cast<float>(scene.drum.NumPaths) * angle <= 180.0f + 1e-3f, "the ring covers at most half the drum");
    CheckCurve(scene.drum.AccelerationCurve);
    CheckCurve(scene.hero.ChangeLaneAnimationCurve);
    CheckCurve(scene.hero.ChangeLaneRotAnimationCurve);
    CheckCurve(scene.hero.RotationAnimationCurve);
    for (const TweenDef& tween : scene.ObstacleCrash) CheckCurve(tween.Curve);
    // Models are listed in the scene and heroes in the game definitions, so adding a hero means
    // changing both.
    Check(scene.hero.Models.size() == game.charactersShopData.size(), "one model per hero");
    for (const std::string& model : scene.hero.Models) Check(game.templates.count(model) == 1, "hero templates");
    Check(game.templates.count(scene.Gem) == 1 && game.templates.count(scene.Shadow) == 1, "gem and shadow templates");
    for (const auto* particles : {&scene.Dust, &scene.hero.Explosion}) {
        Check(particles->maxParticles >= 1 && particles->maxParticles <= 100000, "a bounded particle count");
        Check(particles->lifetime > 0.0f, "particles that live");
    }
    // Equal distances fail too, so End minus Start is above zero.
    Check(scene.fog.End > scene.fog.Start, "fog ends beyond its start");
    Check(scene.camera.FieldOfView >= 10.0f && scene.camera.FieldOfView <= 120.0f, "a field of view");
    Check(scene.PointsToAddOnNewPath >= 1 && scene.PointsFactorToLevelUp >= 1, "score steps");
    // The sounds are named one by one, so a sound added to the scene goes unchecked until it is
    // listed here.
    for (const SoundDef* sound : {&scene.ButtonClick, &scene.GemObtained, &scene.GameOver, &scene.Error, &scene.Tap,
                                  &scene.LevelUp}) {
        CheckSound(*sound);
    }
    // A scene without decorations passes, as does a decoration without materials.
    for (const DecorationDef& decoration : scene.decorations) {
        Check(game.templates.count(decoration.Template) == 1, "decoration templates");
        for (const std::string& material : decoration.Materials) {
            Check(game.materials.count(material) == 1, "decoration materials");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameDefinitions& game = Game();
    const auto result =
        LoadSceneDefsFromText(Nuvra::Fuzz::AsText(data, size), "scene.json", game, Nuvra::Fuzz::AssetsFolder());
    if (result) {
        CheckUsable(result.Value(), game);
    } else {
        Nuvra::Fuzz::CheckErrorLine(result.Error());
    }
    return 0;
}
