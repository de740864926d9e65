/*
 * Builds and tears down the world that gameplay tests run in. The constructor readies storage,
 * random numbers and the mixer first, then creates the managers and pools as scene objects, and
 * keeps plain pointers to the managers that tests steer. A hero is not part of that start: a test
 * calls MakeHero when it needs one, which also joins the hero to the game manager. Derived
 * fixtures can pass their own definitions, and these have to be complete before construction
 * because the pools are sized from them.
 */
#pragma once
// A small world for gameplay tests: hand-made definitions (one ambient, one
// obstacle kind, one decoration, two heroes), the managers, the pools and a
// hero, with saves in a fresh folder. Cells are made by `MakeCell`.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "definitions/Game.h"
#include "foundation/EncryptionHelper.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Pools.h"
#include "gameplay/ScoreManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/HeadlessMixer.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "support/HeadlessFixture.h"
#include "foundation/ui/tween/TweenerAnimator.h"

namespace RolvexTest {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::AnimationCurve;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::Template;

// Returns a fresh copy on each call, so tests can change single fields and pass the result to the
// fixture.
inline GameDefinitions SmallDefinitions() {
    GameDefinitions d;
    // One entry per lane; all three lanes use the same cell.
    d.path.Prefabs = {"cell", "cell", "cell"};
    d.path.RadiusVariation = 0.0f;
    d.path.ChangeLaneMaxAngle = 20.0f;
    AmbientDef ambient;
    ambient.PathModule = 0;
    // One weight per obstacle kind, in the order of d.obstacles. A test that adds a kind has to
    // add a weight too.
    ambient.ObstaclesProbabilities = {1.0f};
    ambient.Duration = 100;
    // An index into d.sideProps, here the only entry.
    ambient.SidePropIndex = 0;
    ambient.FogColor = {0.5f, 0.6f, 0.7f, 1.0f};
    d.ambients = {ambient};
    // The empty list means no turn: such an obstacle stands at yaw 0, while a list of {90} gives
    // it 90 degrees.
    d.obstacles = {ObstacleDef{"obstacle", {}}};
    SidePropsDef decoration;
    decoration.Prefab = "tree";
    decoration.Separation = 3;
    decoration.MaxX = 2.0f;
    d.sideProps = {decoration};
    // The second number is the speed the drum reaches with that hero, so index 1 runs at 30. Tests
    // choose a hero by this index.
    d.charactersShopData = {{"Slow", 10.0f, 0}, {"Fast", 30.0f, 100}};
    return d;
}

class GameplayFixture : public HeadlessFixture {
protected:
    explicit GameplayFixture(GameDefinitions definitions = SmallDefinitions()) {
        // One template is made per record, so an index into the pool matches the index of the
        // record. The sizes must be read here, before the definitions are moved into Game below.
        std::vector<Template> obstacleKinds(definitions.obstacles.size(), ObstacleTemplate());
        std::vector<Template> decorationKinds(definitions.sideProps.size(), Template("prop", [](GameObject&) {}));
        static const std::uint8_t salt[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        // Encryption and the preferences folder are set before SaveDataManager exists, so both are
        // ready for whatever it loads or stores.
        Nuvra::Utils::EncryptionHelper::Configure("abcdefghijklmnopqrstuvwxyz012345", salt);
        Nuvra::Platform::Preferences::Open(folder_.Path());
        // A fixed seed makes the draws repeat from run to run. Tests that need other draws seed
        // again.
        Nuvra::Platform::Random::InitState(7);
        // The mixer is shared by the whole process, so sounds from an earlier test would otherwise
        // turn up in Played.
        Nuvra::Platform::Audio::Headless().Clear();
        GameObject::Create("Game")->AddComponent<Game>(std::move(definitions));
        save = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        input = GameObject::Create("InputManager")->AddComponent<InputManager>();
        score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        GameObject::Create("Sounds")->AddComponent<Sounds>(SoundSet{Clip("button"), Clip("gem"), Clip("gameover"),
                                                                    Clip("error"), Clip("tap"), Clip("levelup")});
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        GameObject::Create("AudioController")->AddComponent<AudioController>();
        GameObject::Create("ObstaclePool")->AddComponent<ObstaclePool>(std::move(obstacleKinds));
        GameObject::Create("StarPool")->AddComponent<StarPool>(Template("gem", [](GameObject&) {}));
        GameObject::Create("SidePropsPool")->AddComponent<SidePropsPool>(std::move(decorationKinds));
    }
    ~GameplayFixture() override {
        // The engine goes first, while preferences are open and folder_ still exists. Left to the
        // base class, it would outlive both.
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
    }

    static SoundData Clip(const char* name) {
        return {std::make_shared<const Nuvra::Platform::AudioClip>(name, 0.1f), 0.5f};
    }

    /// Clip names the headless mixer was asked to play, in order.
    static std::vector<std::string> Played() {
        // The names are copied into strings, so the list stays valid when the mixer is cleared
        // later.
        std::vector<std::string> names;
        for (const auto& sound : Nuvra::Platform::Audio::Headless().Played()) names.emplace_back(sound.clip);
        return names;
    }

    static Template ObstacleTemplate() {
        return Template("obstacle", [](GameObject& root) {
            // The animator is added first, so it is already on the object when Obstacle arrives.
            root.AddComponent<Nuvra::UI::TweenerAnimator>();
            root.AddComponent<Obstacle>();
        });
    }

    /// A lane cell with one module and a collider whose top face is its pivot.
    static Template CellTemplate() {
        return Template("cell", [](GameObject& root) {
            GameObject* module = GameObject::Create("Module0", &root.GetTransform());
            auto* collider = root.AddComponent<Nuvra::Platform::BoxCollider>();
            collider->SetSize({1.0f, 0.4f, 1.0f});
            // A height of 0.4 centred at -0.2 spans -0.4 to 0, which puts the top at the pivot.
            collider->SetCenter({0.0f, -0.2f, 0.0f});
            root.AddComponent<PathElement>(std::vector<GameObject*>{module});
        });
    }

    static PathElement* MakeCell(glm::vec3 position) {
        GameObject* cell = CellTemplate().Instantiate();
        cell->GetTransform().SetPosition(position);
        return cell->GetComponent<PathElement>();
    }

    static AnimationCurve Linear() { return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

    PlayerController* MakeHero(glm::vec3 position = {0.0f, 0.05f, 0.0f}) {
        GameObject* object = GameObject::Create("Player");
        // Set before the component is added, so PlayerController starts out at its place.
        object->GetTransform().SetPosition(position);
        HeroSettings settings{0.2f, Linear(), 0.2f, Linear(), Linear(), Template("Explosion", [](GameObject& root) {
                                  root.AddComponent<Nuvra::Platform::ParticleSystem>();
                              })};
        hero = object->AddComponent<PlayerController>(std::move(settings));
        // The manager gets the crash event along with the hero, so this has to follow the creation
        // of both.
        manager->SetPlayerController(hero, hero->OnCrashing);
        return hero;
    }

    Nuvra::Tests::TempFolder folder_;
    SaveDataManager* save = nullptr;
    GameManager* manager = nullptr;
    InputManager* input = nullptr;
    ScoreManager* score = nullptr;
    // Null until MakeHero runs; a second call points it at the newer hero.
    PlayerController* hero = nullptr;
};

}  // namespace RolvexTest
