#pragma once
// The game's screens on a canvas of their own, over the services object with
// scripted outside services, the game's definitions and the managers the
// screens talk to (input and sounds included). Each screen is a few objects
// placed by hand: its buttons sit in cells of a 4x6 grid of the 540x960
// window, so a test taps a button where a finger would.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathGenerator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/HeadlessMixer.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "screens/GameCanvas.h"
#include "services/ServicesFixture.h"

namespace RolvexTest {

using Nuvra::Platform::EventSystem;
using Nuvra::Platform::Input;
using Nuvra::Platform::KeyCode;
using Nuvra::Platform::PointerKind;
using Nuvra::Platform::Text;
using Nuvra::UI::NuvraButton;
using Nuvra::UI::NuvraPanel;

/// A cell of the grid, row 0 at the top.
struct Cell {
    int col;
    int row;
};

/// Counts the two lane events.
struct Lanes {
    int left = 0;
    int right = 0;
    void OnLeft() { ++left; }
    void OnRight() { ++right; }
};

class ScreensFixture : public ServicesFixture {
protected:
    static constexpr int Columns = 4;
    static constexpr int Rows = 6;

    /// `withCanvas` false: the screens are built, the canvas is added by AddCanvas().
    explicit ScreensFixture(bool withCanvas = true) {
        Nuvra::Platform::Audio::Headless().Clear();
        Nuvra::Platform::AudioListener::SetPause(false);
        GameObject::Create("InputManager")->AddComponent<InputManager>();
        GameObject::Create("Sounds")->AddComponent<Sounds>(
            SoundSet{Clip("button"), Clip("gem"), Clip("gameover"), Clip("error"), Clip("tap"), Clip("levelup")});
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        GameObject::Create("AudioController")->AddComponent<AudioController>();
        hookups.Listen<&Lanes::OnLeft>(InputManager::OnInputLeft, &lanes);
        hookups.Listen<&Lanes::OnRight>(InputManager::OnInputRight, &lanes);
        BuildScreens();
        if (withCanvas) AddCanvas();
    }
    ~ScreensFixture() override {
        Nuvra::Platform::AudioListener::SetPause(false);
        Application::SetUrlOpener("xdg-open");
    }

    /// Addresses opened from now on go to a stand-in opener that writes each one on a line of its own.
    void FakeUrlOpener() {
        const std::filesystem::path script = folder_.Path() / "opener";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << OpenedFile().string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        Application::SetUrlOpener(script.string());
    }
    /// The addresses the stand-in opener was given, once there are at least `count`: the opener
    /// runs on its own, so this waits for it (ten seconds at most, so a broken one fails).
    std::vector<std::string> Opened(std::size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 1000; ++i) {
            lines.clear();
            std::ifstream in(OpenedFile());
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
    std::filesystem::path OpenedFile() const { return folder_.Path() / "opened"; }

    void AddCanvas() {
        canvas =
            root->AddComponent<GameCanvas>(GameCanvasPanels{game, gameOver, menu, settings, nullptr, rateUs, adsBlock});
    }

    /// The services finish their start-up and the canvas opens the main menu.
    void ToMainMenu() {
        OpenTheLaunchGate();
        Frames(1);
        ASSERT_EQ(menu->CurrentState(), NuvraPanel::State::Open);
    }

    /// From the main menu, a run starts by its button and ends with `score` points.
    void PlayRunTo(int points) {
        Tap(*parts.menu.StartGame);
        for (int i = 0; i < points; ++i) PathGenerator::OnPathRotatedToEnd.Raise();
        GameManager::Instance()->EndGame();
    }

    // Pointer input, delivered in the next frame's pointer phase.
    static glm::vec2 Centre(const NuvraButton& button) {
        const auto* rect = button.GetGameObject().GetComponent<Nuvra::Platform::RectTransform>();
        const glm::vec2 mid = (rect->AnchorMin() + rect->AnchorMax()) * 0.5f;
        return {mid.x * static_cast<float>(Nuvra::Platform::Screen::Width()),
                (1.0f - mid.y) * static_cast<float>(Nuvra::Platform::Screen::Height())};
    }
    void Press(const NuvraButton& button) {
        const glm::vec2 at = Centre(button);
        EventSystem::QueuePointer({PointerKind::Press, at.x, at.y});
        Frames(1);
    }
    void Release(const NuvraButton& button) {
        const glm::vec2 at = Centre(button);
        EventSystem::QueuePointer({PointerKind::Release, at.x, at.y});
        Frames(1);
    }
    /// A press and a release on the button: a click.
    void Tap(const NuvraButton& button) {
        Press(button);
        Release(button);
    }
    void PressBack() {
        Input::QueueKey(KeyCode::Escape, true);
        Frames(1);
        Input::QueueKey(KeyCode::Escape, false);
        Frames(1);
    }

    /// Clip names the headless mixer was asked to play, in order.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& sound : Nuvra::Platform::Audio::Headless().Played()) names.emplace_back(sound.clip);
        return names;
    }
    static void ForgetSounds() { Nuvra::Platform::Audio::Headless().Clear(); }

    static bool Shown(const Nuvra::Platform::Component& component) {
        return component.GetGameObject().ActiveInHierarchy();
    }

    struct Parts {
        PanelMainMenuParts menu;
        PanelGameParts game;
        PanelGameOverParts gameOver;
        PanelSettingsParts settings;
        PanelRateUsParts rateUs;
    };

    Parts parts;
    Lanes lanes;
    GameObject* root = nullptr;
    GameCanvas* canvas = nullptr;
    PanelMainMenu* menu = nullptr;
    PanelGame* game = nullptr;
    PanelGameOver* gameOver = nullptr;
    PanelSettings* settings = nullptr;
    PanelRateUs* rateUs = nullptr;
    PanelAdsBlock* adsBlock = nullptr;

private:
    static SoundData Clip(const char* name) {
        return {std::make_shared<const Nuvra::Platform::AudioClip>(name, 0.1f), 1.0f};
    }

    static GameObject* Area(GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
        GameObject* object = GameObject::Create(name, &parent.GetTransform());
        auto* rect = object->AddComponent<Nuvra::Platform::RectTransform>();
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        rect->SetSizeDelta({0.0f, 0.0f});
        return object;
    }
    static GameObject* Screen(GameObject& parent, const char* name) {
        return Area(parent, name, {0.0f, 0.0f}, {1.0f, 1.0f});
    }
    static NuvraButton* ButtonIn(GameObject& panel, const char* name, glm::vec2 min, glm::vec2 max) {
        GameObject* object = Area(panel, name, min, max);
        object->AddComponent<Nuvra::Platform::Image>();
        return object->AddComponent<NuvraButton>();
    }
    static NuvraButton* ButtonAt(GameObject& panel, const char* name, Cell cell) {
        const float cw = 1.0f / Columns;
        const float rh = 1.0f / Rows;
        return ButtonIn(panel, name, {cell.col * cw, 1.0f - (cell.row + 1) * rh},
                        {(cell.col + 1) * cw, 1.0f - cell.row * rh});
    }
    static Text* Label(GameObject& panel, const char* name, const char* content) {
        auto* text = Area(panel, name, {0.0f, 0.0f}, {1.0f, 0.1f})->AddComponent<Text>();
        text->SetRaycastTarget(false);
        text->SetContent(content);
        return text;
    }

    void BuildScreens() {
        root = GameObject::Create("GameCanvas");
        root->AddComponent<Nuvra::Platform::RectTransform>();
        root->AddComponent<Nuvra::Platform::Canvas>();

        GameObject* object = Screen(*root, "PanelGame");
        parts.game = {ButtonIn(*object, "TapLeft", {0.0f, 0.0f}, {0.5f, 1.0f}),
                      ButtonIn(*object, "TapRight", {0.5f, 0.0f}, {1.0f, 1.0f}), Label(*object, "Score", "?"),
                      Label(*object, "Gems", "?")};
        game = object->AddComponent<PanelGame>(parts.game);

        object = Screen(*root, "PanelMainMenu");
        parts.menu = {nullptr, ButtonAt(*object, "Start", {0, 0}),       ButtonAt(*object, "Settings", {1, 0}),
                      nullptr, ButtonAt(*object, "Leaderboard", {2, 0}), ButtonAt(*object, "Achievements", {3, 0})};
        menu = object->AddComponent<PanelMainMenu>(parts.menu);

        object = Screen(*root, "PanelGameOver");
        parts.gameOver = {Label(*object, "Score", "?"),
                          Label(*object, "Best", "?"),
                          Label(*object, "Gems", "?"),
                          ButtonAt(*object, "Continue", {2, 5}),
                          ButtonAt(*object, "MainMenu", {0, 5}),
                          ButtonAt(*object, "Reward", {1, 5}),
                          nullptr};
        parts.gameOver.RewardGem = Label(parts.gameOver.Reward->GetGameObject(), "RewardGems", "?");
        gameOver = object->AddComponent<PanelGameOver>(parts.gameOver);

        object = Screen(*root, "PanelSettings");
        parts.settings.Sound = ButtonAt(*object, "Sound", {0, 2});
        parts.settings.RateUs = ButtonAt(*object, "RateUs", {1, 2});
        parts.settings.Terms = ButtonAt(*object, "Terms", {2, 2});
        parts.settings.Back = ButtonAt(*object, "Back", {3, 2});
        parts.settings.Version = Label(*object, "Version", "?");
        parts.settings.SoundIcon =
            Area(*object, "SoundIcon", {0.0f, 0.0f}, {0.1f, 0.1f})->AddComponent<Nuvra::Platform::Image>();
        parts.settings.SoundIcon->SetRaycastTarget(false);
        parts.settings.SoundOnSprite = "sound-on";
        parts.settings.SoundOffSprite = "sound-off";
        parts.settings.Music = ButtonAt(*object, "Music", {0, 3});
        parts.settings.MusicIcon =
            Area(*object, "MusicIcon", {0.0f, 0.0f}, {0.1f, 0.1f})->AddComponent<Nuvra::Platform::Image>();
        parts.settings.MusicIcon->SetRaycastTarget(false);
        parts.settings.MusicOnSprite = "music-on";
        parts.settings.MusicOffSprite = "music-off";
        settings = object->AddComponent<PanelSettings>(parts.settings);

        object = Screen(*root, "PanelRateUs");
        parts.rateUs = {ButtonAt(*object, "Yes", {0, 4}), ButtonAt(*object, "No", {1, 4})};
        rateUs = object->AddComponent<PanelRateUs>(parts.rateUs);

        adsBlock = PanelAdsBlock::Create(&root->GetTransform());
    }
};

}  // namespace RolvexTest
