#include "tools/SceneTools.h"

#include <memory>
#include <utility>

#include "gameplay/GameManager.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGame.h"
#include "screens/PanelGameOver.h"
#include "screens/PanelMainMenu.h"
#include "screens/PanelPause.h"
#include "screens/PanelRateUs.h"
#include "screens/PanelSettings.h"
#include "screens/PanelShop.h"
#include "tools/MenuPilot.h"
#include "tools/RunRecorder.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::GameObject;

void HearScreens(GameCanvas& canvas, RunRecorder& recorder) {
    if (auto* panel = canvas.PanelMainMenu()) recorder.HearScreen("PanelMainMenu", panel->OnOpen);
    if (auto* panel = canvas.PanelGame()) recorder.HearScreen("PanelGame", panel->OnOpen);
    if (auto* panel = canvas.PanelGameOver()) recorder.HearScreen("PanelGameOver", panel->OnOpen);
    if (auto* panel = canvas.PanelSettings()) recorder.HearScreen("PanelSettings", panel->OnOpen);
    if (auto* panel = canvas.PanelShop()) recorder.HearScreen("PanelShop", panel->OnOpen);
    if (auto* panel = canvas.PanelRateUs()) recorder.HearScreen("PanelRateUs", panel->OnOpen);
    if (auto* panel = canvas.PanelPause()) recorder.HearScreen("PanelPause", panel->OnOpen);
    // The overlay raises no OnOpen of its own; the run's hand-off opens it.
    recorder.HearScreen("PanelAdsBlock", GameManager::OnAdsBlockOpen);
}

AutoPlayer* AddBot(const MainSceneParts& parts, BotSettings settings, MenuPilot* pilot) {
    if (pilot != nullptr) {
        settings.StartsRuns = false;
        const Nuvra::Platform::WeakRef<MenuPilot> finger(pilot);
        settings.Finger = [finger](int direction) {
            if (MenuPilot* live = finger.Get()) live->TapLane(direction);
        };
    }
    settings.Pause = parts.Pause;
    return GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero, std::move(settings));
}

RecordedParts LoadMainScene(const GameDefinitions& definitions, const SceneDefs& scene, SceneOptions options) {
    // The parts as the build hands them over (the screens' among them); shared, as the
    // registered builder outlives this call.
    auto built = std::make_shared<MainSceneParts>();
    options.OnBuilt = [built, then = std::move(options.OnBuilt)](const MainSceneParts& parts) {
        *built = parts;
        if (then) then(parts);
    };
    RegisterGameScenes(definitions, scene, std::move(options));
    Nuvra::Platform::Application::SetPlaying(true);
    Nuvra::Platform::SceneManager::LoadScene(MainSceneName);
    RecordedParts parts;
    static_cast<MainSceneParts&>(parts) = *built;
    parts.Drum = Nuvra::Platform::FindFirstObjectByType<PathGenerator>();
    parts.Hero = Nuvra::Platform::FindFirstObjectByType<PlayerController>();
    if (parts.Drum == nullptr || parts.Hero == nullptr) {
        Nuvra::Platform::Log::Error("the main scene has no drum or hero");
        return {};
    }
    parts.Recorder = GameObject::Create("RunRecorder")->AddComponent<RunRecorder>(*parts.Drum);
    return parts;
}

}  // namespace Nuvra::Games::Rolvex
