#include "scenes/GameScenes.h"

#include <memory>

#include "definitions/Game.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Pools.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "progress/SaveDataManager.h"
#include "scenes/ModelBuilder.h"
#include "ui/tween/TweenerAnimator.h"
#include "ui/tween/TweenerPositionLocal.h"
#include "ui/tween/TweenerRotation.h"
#include "ui/tween/TweenerScale.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::GameObject;
using Nuvra::Platform::Scene;
using Nuvra::Platform::SceneManager;
using Nuvra::Platform::Template;

namespace {

// Pooled items are placed by their root; the model hangs below it so its own
// offset (a gem floating above the cell) survives placement.
Template Placeable(const ModelDef& model, std::function<void(GameObject&)> extra = {}) {
    return Template(model.Name, [model, extra](GameObject& root) {
        BuildModel(model, &root.GetTransform());
        if (extra) extra(root);
    });
}

const ModelDef& TemplateNamed(const GameDefinitions& game, const std::string& name) {
    return game.templates.at(name);
}

template <typename T>
void AddTween(GameObject& target, const TweenDef& def) {
    auto* tween = target.AddComponent<T>();
    tween->SetTag(static_cast<Nuvra::UI::TweenerTags>(def.Tag));
    tween->SetDelay(def.Delay);
    tween->SetDuration(def.Duration);
    tween->SetLoop(def.Loop);
    tween->SetAnimationCurve(def.Curve);
    tween->SetFrom(def.From);
    tween->SetTo(def.To);
}

Template LaneCell(const ModelDef& model) {
    return Template(model.Name, [model](GameObject& root) {
        GameObject* visual = BuildModel(model, &root.GetTransform());
        std::vector<GameObject*> modules;
        for (std::size_t i = 0; i < visual->GetTransform().ChildCount(); ++i) {
            modules.push_back(&visual->GetTransform().GetChild(i)->GetGameObject());
        }
        // The cell's top face is its pivot; the hero's ray finds it from above.
        auto* collider = root.AddComponent<Nuvra::Platform::BoxCollider>();
        collider->SetSize({1.0f, 0.4f, 1.0f});
        collider->SetCenter({0.0f, -0.2f, 0.0f});
        root.AddComponent<PathElement>(std::move(modules));
    });
}

Template ObstacleTemplate(const ModelDef& model, const std::vector<TweenDef>& crash) {
    return Template(model.Name, [model, crash](GameObject& root) {
        // Tweens move a carrier between the root and the model, so the
        // placement's random yaw is kept while the crash plays.
        GameObject* carrier = GameObject::Create("Crash", &root.GetTransform());
        BuildModel(model, &carrier->GetTransform());
        for (const TweenDef& def : crash) {
            if (def.Kind == "Scale") AddTween<Nuvra::UI::TweenerScale>(*carrier, def);
            if (def.Kind == "Rotation") AddTween<Nuvra::UI::TweenerRotation>(*carrier, def);
            if (def.Kind == "PositionLocal") AddTween<Nuvra::UI::TweenerPositionLocal>(*carrier, def);
        }
        root.AddComponent<Nuvra::UI::TweenerAnimator>();
        root.AddComponent<Obstacle>();
    });
}

SoundData Sound(const SoundDef& def) {
    return {std::make_shared<const Nuvra::Platform::AudioClip>(def.Clip, def.Duration), def.VolumeScale};
}

void BuildMainScene(const GameDefinitions& game, const SceneDefs& scene, const SceneOptions& options) {
    GameObject::Create("Game")->AddComponent<Game>(game);
    auto* saveData = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    if (options.Hero >= 0) saveData->SetCurrentHero(options.Hero);
    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("InputManager")->AddComponent<InputManager>();
    GameObject::Create("ScoreManager")
        ->AddComponent<ScoreManager>(ScoreSettings{scene.PointsToAddOnNewPath, scene.PointsFactorToLevelUp});
    GameObject::Create("Sounds")->AddComponent<Sounds>(SoundSet{Sound(scene.ButtonClick), Sound(scene.GemObtained),
                                                                Sound(scene.GameOver), Sound(scene.Error),
                                                                Sound(scene.Tap), Sound(scene.LevelUp)});
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();

    std::vector<Template> obstacles;
    for (const ObstacleDef& def : game.obstacles) {
        obstacles.push_back(ObstacleTemplate(TemplateNamed(game, def.Prefab), scene.ObstacleCrash));
    }
    GameObject::Create("ObstaclePool")->AddComponent<ObstaclePool>(std::move(obstacles));
    GameObject::Create("StarPool")->AddComponent<StarPool>(Placeable(TemplateNamed(game, scene.Gem)));
    std::vector<Template> sideProps;
    for (const SidePropsDef& def : game.sideProps) sideProps.push_back(Placeable(TemplateNamed(game, def.Prefab)));
    GameObject::Create("SidePropsPool")->AddComponent<SidePropsPool>(std::move(sideProps));

    std::vector<Template> lanes;
    for (const std::string& name : game.path.Prefabs) lanes.push_back(LaneCell(TemplateNamed(game, name)));
    std::vector<std::shared_ptr<const Nuvra::Platform::Material>> skies;
    for (const AmbientDef& ambient : game.ambients) skies.push_back(MakeMaterial(game.materials.at(ambient.SkyMaterial)));
    DrumSettings drum{scene.drum.NumPaths, scene.drum.Radius, scene.drum.PathElementWidth, scene.drum.AccelerationCurve,
                      scene.drum.AccelerationDuration};
    GameObject::Create("PathGenerator")->AddComponent<PathGenerator>(drum, std::move(lanes), std::move(skies));

    GameObject* player = GameObject::Create("Player");
    player->GetTransform().SetLocalPosition(scene.hero.Position);
    GameObject* selection = GameObject::Create("HeroSelection", &player->GetTransform());
    const SaveDataManager* save = SaveDataManager::Instance();
    const std::size_t current = save ? static_cast<std::size_t>(save->CurrentHero()) : 0;
    for (std::size_t i = 0; i < scene.hero.Models.size(); ++i) {
        GameObject* model = BuildModel(TemplateNamed(game, scene.hero.Models[i]), &selection->GetTransform());
        model->SetActive(i == current);
    }
    const auto explosion = scene.hero.Explosion;
    HeroSettings hero{scene.hero.ChangeLaneDuration,      scene.hero.ChangeLaneAnimationCurve,
                      scene.hero.ChangeLaneRotDuration,   scene.hero.ChangeLaneRotAnimationCurve,
                      scene.hero.RotationAnimationCurve,
                      Template("Explosion", [explosion](GameObject& root) {
                          root.AddComponent<Nuvra::Platform::ParticleSystem>(explosion);
                      })};
    gameManager->SetPlayerController(player->AddComponent<PlayerController>(std::move(hero)));
    GameObject::Create("AudioController")->AddComponent<AudioController>();
}

}  // namespace

void RegisterGameScenes(const GameDefinitions& definitions, const SceneDefs& scene, SceneOptions options) {
    SceneManager::RegisterScene(MainSceneName, [definitions, scene, options](Scene&) {
        BuildMainScene(definitions, scene, options);
    });
}

}  // namespace Nuvra::Games::Rolvex
