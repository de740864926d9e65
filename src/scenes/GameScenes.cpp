/*
 * Turns the loaded definitions into live objects: it registers one builder for the main scene and,
 * when a screen layout is given, one for the splash. Small helpers make templates, sounds,
 * viewpoints and tweens out of single definitions, and the main builder strings them together. Its
 * order matters, because later objects take pointers to earlier ones or subscribe to their events.
 * Pointers to the built parts are gathered in MainSceneParts and handed to the OnBuilt callback as
 * the last step.
 */
#include "scenes/GameScenes.h"

#include <memory>

#include "definitions/Game.h"
#include "economy/AchievementsManager.h"
#include "economy/DailyGemsController.h"
#include "economy/PlayerSelection.h"
#include "gameplay/Audio.h"
#include "gameplay/CameraController.h"
#include "gameplay/Decorations.h"
#include "gameplay/GameManager.h"
#include "gameplay/GraceBlink.h"
#include "gameplay/MusicController.h"
#include "gameplay/HeroDust.h"
#include "gameplay/InputManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Pools.h"
#include "gameplay/RunPause.h"
#include "gameplay/RunRevive.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/physics/Physics.h"
#include "progress/SaveDataManager.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "scenes/ModelBuilder.h"
#include "screens/FirstRunHint.h"
#include "screens/GameHud.h"
#include "screens/PanelAdsBlock.h"
#include "screens/RisingFade.h"
#include "foundation/ui/NuvraButton.h"
#include "screens/BestScoreLabel.h"
#include "screens/GameCanvas.h"
#include "screens/ResumeCountdown.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBindings.h"
#include "screens/SwipeSteering.h"
#include "scenes/UiBuilder.h"
#include "platform/core/Assert.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyGameServices.h"
#include "services/ThirdPartyManager.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "foundation/ui/tween/TweenerPositionLocal.h"
#include "foundation/ui/tween/TweenerRotation.h"
#include "foundation/ui/tween/TweenerScale.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::GameObject;
using Nuvra::Platform::Scene;
using Nuvra::Platform::SceneManager;
using Nuvra::Platform::Template;

namespace {

constexpr int SplashSortOrder = 900;

// Searches depth first and returns the first node with that name, the root included, or null when
// there is none. An empty name means the root itself, so a decoration that names no node lands on
// the whole model.
GameObject* FindNode(GameObject& root, const std::string& name) {
    if (name.empty() || root.Name() == name) return &root;
    for (std::size_t i = 0; i < root.GetTransform().ChildCount(); ++i) {
        if (GameObject* found = FindNode(root.GetTransform().GetChild(i)->GetGameObject(), name)) return found;
    }
    return nullptr;
}

// The decorations the scene data puts on one template's model.
struct Dressing {
    // The two lists run in parallel: materials[i] belongs to decorations[i]. A decoration without
    // materials still gets an empty list, which keeps the indices in step.
    std::vector<DecorationDef> decorations;
    std::vector<std::vector<std::shared_ptr<Nuvra::Platform::Material>>> materials;  // per decoration
};

// Collects the scene's decorations for one template and makes their materials once. The result is
// shared and const, so all the models built from one library entry use the same material objects
// instead of making new ones for each instance.
std::shared_ptr<const Dressing> DressingFor(const std::string& templateName, const GameDefinitions& game,
                                            const SceneDefs& scene) {
    auto dressing = std::make_shared<Dressing>();
    for (const DecorationDef& d : scene.decorations) {
        if (d.Template != templateName) continue;
        dressing->decorations.push_back(d);
        auto& materials = dressing->materials.emplace_back();
        for (const std::string& name : d.Materials) materials.push_back(MakeMaterial(game.materials.at(name)));
    }
    return dressing;
}

// Adds the behaviours of each decoration to the node it names in a freshly built model. A node the
// model lacks is passed over, and so is a kind that none of the tests below matches. Several
// decorations may land on the same node.
void Dress(GameObject& model, const Dressing& dressing) {
    for (std::size_t i = 0; i < dressing.decorations.size(); ++i) {
        const DecorationDef& d = dressing.decorations[i];
        GameObject* node = FindNode(model, d.Node);
        if (node == nullptr) continue;
        if (d.Kind == "RandomColor") node->AddComponent<RandomColor>(d.Colors);
        if (d.Kind == "RandomMaterial") node->AddComponent<RandomMaterial>(dressing.materials[i]);
        if (d.Kind == "RandomRotation") {
            // This kind reads five flags, while FreezePosition below reads only the first three.
            node->AddComponent<RandomRotation>(
                RandomRotation::Flags{d.Flags[0], d.Flags[1], d.Flags[2], d.Flags[3], d.Flags[4]});
        }
        if (d.Kind == "SimpleRotation") node->AddComponent<SimpleRotation>(d.MinY, d.MaxY, d.Speed);
        if (d.Kind == "FreezePosition") node->AddComponent<FreezePosition>(d.Flags[0], d.Flags[1], d.Flags[2]);
    }
}

// Builds a template's model under `parent` with the behaviours the scene puts on it.
class ModelLibrary {
public:
    ModelLibrary(const GameDefinitions& game, const SceneDefs& scene) : game_(game), scene_(scene) {}

    // Holds its own copy of the model definition and a share of the dressing, with no reference
    // back to the library. Templates capture an entry by value, so they can still build instances
    // after the library, a local of BuildMainScene, is gone.
    struct Entry {
        ModelDef model;
        std::shared_ptr<const Dressing> dressing;
        GameObject* Build(Nuvra::Platform::Transform* parent) const {
            GameObject* root = BuildModel(model, parent);
            Dress(*root, *dressing);
            return root;
        }
    };

    Entry Get(const std::string& name) const {
        return {game_.templates.at(name), DressingFor(name, game_, scene_)};
    }

private:
    // References only: the definitions must outlive the library, though not the entries it gives
    // out.
    const GameDefinitions& game_;
    const SceneDefs& scene_;
};

// Pooled items are placed by their root; the model hangs below it so its own
// offset (a gem floating above the cell) survives placement.
Template Placeable(const ModelLibrary::Entry& entry) {
    return Template(entry.model.Name, [entry](GameObject& root) { entry.Build(&root.GetTransform()); });
}

// Copies a tween definition into a new component of type T on `target`. ObstacleTemplate chooses T
// by the definition's kind, so any type used here needs this same set of setters.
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

// Makes the template of one drum cell: the model, a collider for the ground ray and a PathElement
// that is told the cell's modules.
Template LaneCell(const ModelLibrary::Entry& entry) {
    return Template(entry.model.Name, [entry](GameObject& root) {
        GameObject* visual = entry.Build(&root.GetTransform());
        std::vector<GameObject*> modules;
        // Only the direct children of the model's root count as modules, in their order in the
        // model. Nodes deeper down belong to the module above them, so regrouping a cell's model
        // changes what PathElement receives.
        for (std::size_t i = 0; i < visual->GetTransform().ChildCount(); ++i) {
            modules.push_back(&visual->GetTransform().GetChild(i)->GetGameObject());
        }
        // The cell's top face is its pivot; the hero's ray finds it from above.
        auto* collider = root.AddComponent<Nuvra::Platform::BoxCollider>();
        // A box 0.4 high centred at -0.2 spans -0.4 to 0, which puts its top exactly at the pivot.
        // When the height changes, the centre must become minus half of the new height, or the
        // ground the hero stands on moves.
        collider->SetSize({1.0f, 0.4f, 1.0f});
        collider->SetCenter({0.0f, -0.2f, 0.0f});
        root.AddComponent<PathElement>(std::move(modules));
    });
}

Template ObstacleTemplate(const ModelLibrary::Entry& entry, const std::vector<TweenDef>& crash) {
    return Template(entry.model.Name, [entry, crash](GameObject& root) {
        // Tweens move a carrier between the root and the model, so the
        // placement's random yaw is kept while the crash plays.
        GameObject* carrier = GameObject::Create("Crash", &root.GetTransform());
        entry.Build(&carrier->GetTransform());
        // Each definition adds one tween to the same carrier, so a crash that lists a Scale and a
        // Rotation plays on one node. A kind other than these three adds nothing.
        for (const TweenDef& def : crash) {
            if (def.Kind == "Scale") AddTween<Nuvra::UI::TweenerScale>(*carrier, def);
            if (def.Kind == "Rotation") AddTween<Nuvra::UI::TweenerRotation>(*carrier, def);
            if (def.Kind == "PositionLocal") AddTween<Nuvra::UI::TweenerPositionLocal>(*carrier, def);
        }
        root.AddComponent<Nuvra::UI::TweenerAnimator>();
        root.AddComponent<Obstacle>();
    });
}

// Makes a new clip on every call. The clip is held by a shared const pointer, so copies of the
// SoundData refer to the same clip.
SoundData Sound(const SoundDef& def) {
    return {std::make_shared<const Nuvra::Platform::AudioClip>(def.Clip, def.Duration), def.VolumeScale};
}

// Creates an empty child of the rig that marks a camera pose. Position and angles are local, so
// the pose moves along with the rig.
Nuvra::Platform::Transform* Viewpoint(GameObject& rig, const char* name, const ViewpointDef& view) {
    Nuvra::Platform::Transform& t = GameObject::Create(name, &rig.GetTransform())->GetTransform();
    t.SetLocalPosition(view.Position);
    t.SetLocalEulerAngles(view.Rotation);
    return &t;
}

// Builds the rig with its three marked poses and the camera itself, then gives them all to the
// CameraController. The hero must already stand at its start position when this is called.
CameraController* BuildCameraRig(const SceneDefs& scene, PlayerController& hero) {
    GameObject* rig = GameObject::Create("CameraRig");
    // Starts the rig at the hero, which makes the viewpoints of the scene data offsets from the
    // hero and not places in the world.
    rig->GetTransform().SetPosition(hero.GetTransform().Position());
    CameraRigParts parts;
    parts.Menu = Viewpoint(*rig, "MenuView", scene.camera.Menu);
    parts.Game = Viewpoint(*rig, "GameView", scene.camera.Game);
    parts.Shop = Viewpoint(*rig, "ShopView", scene.camera.Shop);
    // The camera has a node of its own that starts in the menu pose, so moving it leaves the three
    // marked poses untouched.
    parts.Camera = Viewpoint(*rig, "Camera", scene.camera.Menu);
    auto* camera = parts.Camera->GetGameObject().AddComponent<Nuvra::Platform::Camera>();
    camera->SetFieldOfView(scene.camera.FieldOfView);
    // Draws 20 units past the end of the fog: with fog ending at 60 the far clip is 80. Geometry
    // is therefore cut off only where the fog already hides it.
    camera->SetFarClip(scene.fog.End + 20.0f);
    return rig->AddComponent<CameraController>(parts, scene.camera.MovementSmooth);
}

const ScreenDef& Screen(const ScreenDefs& screens, std::string_view name) {
    const ScreenDef* screen = screens.Find(name);
    // The loader refuses a layout without every screen the game builds.
    ROLVEX_ASSERT(screen != nullptr, "a screen the layout lacks");
    return *screen;
}

// The screens on their canvas, in drawing order: the run's overlay at the
// bottom, modal screens above the ones they open over, the ads block on top.
// The daily reward's block of the main menu, with the designers' tiers; after a claim its "+N" lifts off the button and fades, uncovering the countdown.
DailyGemsController* BuildDailyGems(const DailyGemsDef& daily, const PanelMainMenuLayout& menu) {
    // A layout without the block is allowed: nothing is added, and the pilot's Daily stays null.
    // The lifting "+N" is optional on its own as well.
    if (menu.DailyGems == nullptr) return nullptr;
    if (menu.Daily.Anim != nullptr) menu.Daily.Anim->AddComponent<RisingFade>(40.0f, 1.2f);
    return menu.DailyGems->AddComponent<DailyGemsController>(daily.Tiers, daily.Mode, menu.Daily);
}

// What the screens work with beside the scene's camera and hero.
struct ScreenServices {
    // May be null; the game screen then gets no resume countdown.
    RunPause* Pause = nullptr;
    const RunRevive* Revive = nullptr;
    SoundData NewBest;
};

// Builds every panel of the main scene under one canvas. Each BuildScreen call passes the new root
// and its element tree to a lambda, which binds the elements, adds the panel, and records it in
// `panels` for the GameCanvas and in parts.Pilot for tools that tap through the screens. The
// lambdas write to locals by reference, so they have to run before this function returns.
MainSceneParts BuildScreens(const ScreenDefs& screens, const DailyGemsDef& daily, CameraController& camera,
                            PlayerController& hero, const ScreenServices& run) {
    using Nuvra::UI::NuvraButton;
    GameObject* canvasObject = UiBuilder::CreateScreensCanvas(screens, "GameCanvas");
    Nuvra::Platform::Transform& canvas = canvasObject->GetTransform();
    GameCanvasPanels panels;
    MainSceneParts parts;
    const ScreenDef& game = Screen(screens, PanelGameBinding().Screen);
    UiBuilder::BuildScreen(game, canvas, [&](GameObject& root, const UiTree& tree) {
        PanelGameLayout layout = tree.Bind(PanelGameBinding());
        // The binding fills in what the layout holds; the pause belongs to the run, so it is set
        // by hand before the panel is created from the struct.
        layout.Panel.Pause = run.Pause;
        panels.PanelGame = root.AddComponent<PanelGame>(layout.Panel);
        NuvraButton* left = layout.Panel.TapScreenLeft;
        NuvraButton* right = layout.Panel.TapScreenRight;
        // Swipes are read from the two tap areas together, so a layout with only one of them gets
        // no swipe steering.
        if (left != nullptr && right != nullptr) {
            root.AddComponent<SwipeSteering>(*left, *right, game.Swipe.MinDistance, run.Pause);
        }
        // The hint needs its holder and both of its sides; with one missing it is left out.
        if (layout.LaneHint != nullptr && layout.LaneHintLeft != nullptr && layout.LaneHintRight != nullptr) {
            layout.LaneHint->AddComponent<FirstRunHint>(*layout.LaneHintLeft, *layout.LaneHintRight);
        }
        if (layout.Countdown != nullptr && run.Pause != nullptr) {
            root.AddComponent<ResumeCountdown>(*run.Pause, *layout.Countdown);
        }
        // Copied as they were bound, so either may be null when the layout has no such button.
        parts.Pilot.TapLeft = left;
        parts.Pilot.TapRight = right;
    });
    // Over the run it holds.
    UiBuilder::BuildScreen(Screen(screens, PanelPauseBinding().Screen), canvas, [&](GameObject& root, const UiTree& tree) {
        // Not const, unlike the main menu's layout below: sprite names and the run's pause are
        // added to the bound elements before the panel takes them.
        PanelPauseParts pause = tree.Bind(PanelPauseBinding());
        pause.SoundOnSprite = "sound-on";
        pause.SoundOffSprite = "sound-off";
        pause.Pause = run.Pause;
        panels.PanelPause = root.AddComponent<PanelPause>(pause);
        parts.Pilot.Pause = panels.PanelPause;
        parts.Pilot.PauseResume = pause.Resume;
        parts.Pilot.RunPause = run.Pause;
    });
    UiBuilder::BuildScreen(Screen(screens, PanelMainMenuBinding().Screen), canvas, [&](GameObject& root, const UiTree& tree) {
        const PanelMainMenuLayout menu = tree.Bind(PanelMainMenuBinding());
        panels.PanelMainMenu = root.AddComponent<PanelMainMenu>(menu.Panel);
        if (menu.BestScore != nullptr) root.AddComponent<BestScoreLabel>(*menu.BestScore);
        parts.Pilot.MainMenu = panels.PanelMainMenu;
        parts.Pilot.Start = menu.Panel.StartGame;
        // Null when the layout has no daily block, while the claim button below comes straight
        // from the binding.
        parts.Pilot.Daily = BuildDailyGems(daily, menu);
        parts.Pilot.DailyClaim = menu.Daily.ActiveButton;
        parts.Pilot.ShopButton = menu.Panel.Shop;
        parts.Pilot.CanBuy = menu.Panel.CanBuyCallToAction;
    });
    UiBuilder::BuildScreen(Screen(screens, PanelGameOverBinding().Screen), canvas, [&](GameObject& root, const UiTree& tree) {
        PanelGameOverParts over = tree.Bind(PanelGameOverBinding());
        // Sound and revive come from the run and not from the layout, so they must be set before
        // the panel is made.
        over.NewBestSound = run.NewBest;
        over.Revive = run.Revive;
        panels.PanelGameOver = root.AddComponent<PanelGameOver>(over);
        parts.Pilot.GameOver = panels.PanelGameOver;
        parts.Pilot.GoToMainMenu = over.GoToMainMenu;
        parts.Pilot.Reward = over.Reward;
        parts.Pilot.Continue = over.Continue;
    });
    // Kept by name because the lambda also reads the speed bar's values, which stand in the
    // screen's definition and not among its bound elements.
    const ScreenDef& shop = Screen(screens, PanelShopBinding().Screen);
    UiBuilder::BuildScreen(shop, canvas, [&](GameObject& root, const UiTree& tree) {
        PanelShopParts shopParts = tree.Bind(PanelShopBinding());
        shopParts.SpeedBarFullSpeed = shop.SpeedBar.FullSpeed;
        shopParts.SpeedBarTravel = shop.SpeedBar.Travel;
        panels.PanelShop = root.AddComponent<PanelShop>(shopParts);
        parts.Pilot.Shop = panels.PanelShop;
        parts.Pilot.ShopLeft = shopParts.Left;
        parts.Pilot.ShopRight = shopParts.Right;
        parts.Pilot.ShopBuy = shopParts.Buy;
        parts.Pilot.ShopBack = shopParts.Back;
    });
    UiBuilder::BuildScreen(Screen(screens, PanelSettingsBinding().Screen), canvas, [&](GameObject& root, const UiTree& tree) {
        PanelSettingsParts settings = tree.Bind(PanelSettingsBinding());
        settings.SoundOnSprite = "sound-on";
        settings.SoundOffSprite = "sound-off";
        settings.MusicOnSprite = "music-on";
        settings.MusicOffSprite = "music-off";
        // This panel goes only to the canvas; the pilot gets no target from the settings screen.
        panels.PanelSettings = root.AddComponent<PanelSettings>(settings);
    });
    UiBuilder::BuildScreen(Screen(screens, PanelRateUsBinding().Screen), canvas, [&](GameObject& root, const UiTree& tree) {
        const PanelRateUsParts rateUs = tree.Bind(PanelRateUsBinding());
        panels.PanelRateUs = root.AddComponent<PanelRateUs>(rateUs);
        parts.Pilot.RateUs = panels.PanelRateUs;
        parts.Pilot.RateUsNo = rateUs.No;
    });
    // Blocks the screen while a game-over interstitial is on its way.
    panels.PanelAdsBlock = PanelAdsBlock::Create(&canvas);
    // Takes the struct of panels, so it comes after the last of them has been created.
    parts.Canvas = canvasObject->AddComponent<GameCanvas>(panels);
    // Both panels are dereferenced here to reach their events, so the menu and the shop must have
    // been built by now. The hero's subscription below depends on the shop in the same way.
    camera.HearScreens(panels.PanelMainMenu->OnOpen, &panels.PanelShop->OnOpen);
    hero.HearShop(panels.PanelShop->OnOpen, panels.PanelShop->OnClose);
    return parts;
}

// The services' glue is one object; the manager finds its two companions when it is made.
void BuildThirdParties(GameManager& gameManager, ScoreManager& score) {
    GameObject* object = GameObject::Create("ThirdPartyManager");
    object->AddComponent<ThirdPartyAds>();
    object->AddComponent<ThirdPartyGameServices>();
    auto* manager = object->AddComponent<ThirdPartyManager>();
    // The game manager keeps the callback below, which may outlive the object made here. Through
    // the weak reference it then answers that no interstitial is loaded instead of reading a
    // destroyed component.
    const Nuvra::Platform::WeakRef<ThirdPartyManager> weak(manager);
    gameManager.SetInterstitialHandOff(
        [weak] {
            const ThirdPartyManager* m = weak.Get();
            return m != nullptr && m->IsGameOverInterstitialLoaded();
        },
        ThirdPartyManager::OnInterstitialClosedCallback);
    score.HearLoadedHighScores(ThirdPartyManager::OnHighScoreLoadedCallback);
}

// Creates the main scene's objects, from the save data and managers through pools, drum and hero
// to the camera and the screens. It runs on each load of the scene and reads only the definitions
// and options passed in, so every load starts from the same data.
void BuildMainScene(const GameDefinitions& game, const SceneDefs& scene, const SceneOptions& options) {
    using Nuvra::Platform::RenderSettings;
    // Fog settings are static and belong to no object of the scene, so each build sets them again.
    RenderSettings::SetFogEnabled(true);
    RenderSettings::SetFogStart(scene.fog.Start);
    RenderSettings::SetFogEnd(scene.fog.End);
    const ModelLibrary library(game, scene);
    GameObject::Create("Game")->AddComponent<Game>(game);
    auto* saveData = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>(SaveLimits::For(game));
    // Hero 0 is a valid choice, so the test is for zero or more; the default of -1 leaves the
    // saved hero in place.
    if (options.Hero >= 0) saveData->PlayHeroThisSession(options.Hero);
    // One owned flag per hero model; the models exist by the manager's first frame.
    saveData->CountHeroesWith([] {
        const PlayerSelection* selection = PlayerSelection::Instance();
        // Zero stands for "no selection yet", which is the answer for as long as HeroSelection,
        // created further down, does not exist.
        return selection != nullptr ? static_cast<std::size_t>(selection->HeroesCount()) : std::size_t{0};
    });
    // Each finished run is stored, so a crash or a kill loses at most the run under way.
    saveData->SaveAfter(GameManager::OnEndGame);
    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("InputManager")->AddComponent<InputManager>();
    auto* score = GameObject::Create("ScoreManager")
                      ->AddComponent<ScoreManager>(ScoreSettings{scene.PointsToAddOnNewPath, scene.PointsFactorToLevelUp});
    GameObject::Create("Sounds")->AddComponent<Sounds>(SoundSet{Sound(scene.ButtonClick), Sound(scene.GemObtained),
                                                                Sound(scene.GameOver), Sound(scene.Error),
                                                                Sound(scene.Tap), Sound(scene.LevelUp)});
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();

    // One template for each obstacle definition, in the order of the definitions. Each holds its
    // own copy of the crash tweens.
    std::vector<Template> obstacles;
    for (const ObstacleDef& def : game.obstacles) {
        obstacles.push_back(ObstacleTemplate(library.Get(def.Prefab), scene.ObstacleCrash));
    }
    GameObject::Create("ObstaclePool")->AddComponent<ObstaclePool>(std::move(obstacles));
    GameObject::Create("StarPool")->AddComponent<StarPool>(Placeable(library.Get(scene.Gem)));
    std::vector<Template> sideProps;
    for (const SidePropsDef& def : game.sideProps) sideProps.push_back(Placeable(library.Get(def.Prefab)));
    GameObject::Create("SidePropsPool")->AddComponent<SidePropsPool>(std::move(sideProps));

    std::vector<Template> lanes;
    for (const std::string& name : game.path.Prefabs) lanes.push_back(LaneCell(library.Get(name)));
    // Skies keep the order of game.ambients, so the sky of the third ambient is at index 2,
    // counted the same way as FirstAmbient.
    std::vector<std::shared_ptr<const Nuvra::Platform::Material>> skies;
    for (const AmbientDef& ambient : game.ambients) skies.push_back(MakeMaterial(game.materials.at(ambient.SkyMaterial)));
    DrumSettings drum{scene.drum.NumPaths, scene.drum.Radius, scene.drum.PathElementWidth, scene.drum.AccelerationCurve,
                      scene.drum.AccelerationDuration};
    auto* drumBehaviour =
        GameObject::Create("PathGenerator")->AddComponent<PathGenerator>(drum, std::move(lanes), std::move(skies));
    drumBehaviour->SetFirstAmbient(options.FirstAmbient);

    GameObject* player = GameObject::Create("Player");
    player->GetTransform().SetLocalPosition(scene.hero.Position);
    // Every hero is built once; the selection shows one of them from its first frame on
    // (and is registered before the shop, whose creation asks it for the played hero).
    GameObject* selection = GameObject::Create("HeroSelection", &player->GetTransform());
    selection->AddComponent<PlayerSelection>();
    // The models become children of the selection in the order of scene.hero.Models. They are
    // added after the PlayerSelection component, so it cannot count them while it is being
    // created.
    for (const std::string& model : scene.hero.Models) library.Get(model).Build(&selection->GetTransform());
    // Copied so that the template below captures this value alone and holds no reference to the
    // scene data.
    const auto explosion = scene.hero.Explosion;
    HeroSettings hero{scene.hero.ChangeLaneDuration,      scene.hero.ChangeLaneAnimationCurve,
                      scene.hero.ChangeLaneRotDuration,   scene.hero.ChangeLaneRotAnimationCurve,
                      scene.hero.RotationAnimationCurve,
                      Template("Explosion", [explosion](GameObject& root) {
                          root.AddComponent<Nuvra::Platform::ParticleSystem>(explosion);
                      })};
    auto* controller = player->AddComponent<PlayerController>(std::move(hero));
    // The drum is the hero's ground, which is why it is built before the player.
    controller->SetGround(*drumBehaviour);
    player->AddComponent<GraceBlink>(*controller, selection->GetTransform());
    gameManager->SetPlayerController(controller, controller->OnCrashing);
    // Hangs under the player and not under the selection, so the shadow is not taken for one more
    // hero model.
    GameObject* shadow = library.Get(scene.Shadow).Build(&player->GetTransform());
    GameObject* dust = GameObject::Create("Dust", &player->GetTransform());
    dust->GetTransform().SetLocalPosition({-0.3f, 0.05f, 0.0f});
    auto* dustSystem = dust->AddComponent<Nuvra::Platform::ParticleSystem>(scene.Dust);
    // Tints the dust before the effects start it.
    player->AddComponent<HeroDust>(*selection, *dustSystem, scene.hero.DustColors);
    player->AddComponent<CharacterFXController>(shadow);
    GameObject::Create("AudioController")->AddComponent<AudioController>();
    const MusicDef& music = scene.music;
    GameObject::Create("MusicController")
        ->AddComponent<MusicController>(MusicSet{Sound(music.Menu), Sound(music.Run),
                                                 music.RunIntense.Clip.empty() ? SoundData{} : Sound(music.RunIntense),
                                                 music.RunIntenseFullAtLevel, music.Volume, music.CrossfadeSeconds});
    BuildThirdParties(*gameManager, *score);
    GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
    // Reads the hero's position, which was set when the player was created above.
    CameraController* camera = BuildCameraRig(scene, *controller);
    // After the drum and the hero: its continue handler finishes what theirs begin.
    auto* revive =
        GameObject::Create("RunRevive")->AddComponent<RunRevive>(*drumBehaviour, *controller, scene.run.ContinueGrace);
    MainSceneParts parts;
    // Stays null when the scene has no screens; KeyboardTaps and MainSceneParts below then receive
    // null too.
    RunPause* pause = nullptr;
    if (options.Screens != nullptr) {
        // Only with the screens: a paused run is resumed from its screen.
        pause = GameObject::Create("RunPause")->AddComponent<RunPause>(scene.run.ResumeCountdown);
        parts = BuildScreens(*options.Screens, game.dailyGems, *camera, *controller,
                             ScreenServices{pause, revive, Sound(scene.NewBest)});
    } else {
        // The run alone: its overlay, and the ads block over it.
        GameHud::Create();
        PanelAdsBlock::Create();
    }
    GameObject::Create("KeyboardTaps")->AddComponent<KeyboardTaps>(pause);
    // These are set after the screens are built, because the assignment from BuildScreens replaces
    // the whole struct and would wipe them.
    parts.Drum = drumBehaviour;
    parts.Hero = controller;
    parts.Revive = revive;
    parts.Pause = pause;
    // Comes last, so a tool finds every part in place. `parts` is a local of this build: a
    // callback that needs it later must copy it, and its pointers are good only while this scene's
    // objects live.
    if (options.OnBuilt) options.OnBuilt(parts);
}

// The first thing a player sees: drawn in the first frame, while the game builds behind it.
void BuildSplashScene(const ScreenDefs& screens) {
    GameObject* canvas = UiBuilder::CreateScreensCanvas(screens, "SplashCanvas");
    // Over the game's screens until the splash goes.
    canvas->GetComponent<Nuvra::Platform::Canvas>()->SetSortOrder(SplashSortOrder);
    // Filled by the lambda through a reference, so the screen has to be built before the
    // SceneLoader is given the logo.
    Nuvra::Platform::Image* logo = nullptr;
    UiBuilder::BuildScreen(Screen(screens, SplashBinding().Screen), canvas->GetTransform(),
                           [&logo](GameObject&, const UiTree& tree) { logo = tree.Bind(SplashBinding()).Logo; });
    GameObject::Create("SceneLoader")->AddComponent<SceneLoader>(logo);
}

}  // namespace

// Stores builders that run when a scene is loaded, not now. They capture copies of the
// definitions, the scene data and the options, so the caller's own may go. options.Screens is
// copied as a pointer only: the layout behind it must live as long as the scenes can be loaded.
void RegisterGameScenes(const GameDefinitions& definitions, const SceneDefs& scene, SceneOptions options) {
    SceneManager::RegisterScene(MainSceneName, [definitions, scene, options](Scene&) {
        BuildMainScene(definitions, scene, options);
    });
    // Without a layout the splash has nothing to draw and is not registered, so a caller that
    // passes no screens must start with the main scene.
    if (options.Screens != nullptr) {
        SceneManager::RegisterScene(SplashSceneName, [screens = options.Screens](Scene&) { BuildSplashScene(*screens); });
    }
}

}  // namespace Nuvra::Games::Rolvex
