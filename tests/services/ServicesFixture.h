#pragma once
// The services object (manager, ad scheduler, game-service glue) with the
// real facades and platform objects over scripted outside services, the
// game's definitions, its save data and the managers the glue talks to.
// Frame time and the real clock advance together unless a test says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "definitions/Game.h"
#include "foundation/EncryptionHelper.h"
#include "gameplay/GameManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyGameServices.h"
#include "services/ThirdPartyManager.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedServices.h"

namespace RolvexTest {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::Application;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::RuntimePlatform;

/// What the manager's static callbacks delivered.
struct Heard {
    int thirdPartiesLoaded = 0;
    int interstitialClosed = 0;
    std::vector<bool> rewardedFinished;
    std::vector<int> highScores;

    void OnThirdPartiesLoaded() { ++thirdPartiesLoaded; }
    void OnInterstitialClosed() { ++interstitialClosed; }
    void OnRewardedFinished(bool success) { rewardedFinished.push_back(success); }
    void OnHighScoreLoaded(int score) { highScores.push_back(score); }
};

class ServicesFixture : public HeadlessFixture {
protected:
    /// `withDialog` false: every scripted service but the dialog is installed.
    explicit ServicesFixture(RuntimePlatform platform = RuntimePlatform::Android, bool withDialog = true) {
        Application::EmulatePlatform(platform);
        static const std::uint8_t salt[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        Nuvra::Utils::EncryptionHelper::Configure("abcdefghijklmnopqrstuvwxyz012345", salt);
        Nuvra::Platform::Preferences::Open(folder_.Path());
        Nuvra::Platform::Random::InitState(11);
        if (withDialog) {
            world.Install();
        } else {
            Services::OutsideWorld::Install({world.ads, world.social, world.remote, nullptr, nullptr});
        }

        auto definitions = LoadGameDefinitions(ROLVEX_ASSETS "/game.json");
        EXPECT_TRUE(definitions.Ok()) << definitions.Error();
        GameObject::Create("Game")->AddComponent<Game>(definitions.Ok() ? definitions.Value() : GameDefinitions{});
        save = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();

        // As the scene builder wires them.
        hookups.Add(ThirdPartyManager::OnHighScoreLoadedCallback.Connect<&ScoreManager::UpdateHighScore>(score));
        hookups.Listen<&Heard::OnThirdPartiesLoaded>(ThirdPartyManager::OnThirdPartiesLoaded, &heard);
        hookups.Listen<&Heard::OnInterstitialClosed>(ThirdPartyManager::OnInterstitialClosedCallback, &heard);
        hookups.Listen<&Heard::OnRewardedFinished>(ThirdPartyManager::OnRewardedFinishedCallback, &heard);
        hookups.Listen<&Heard::OnHighScoreLoaded>(ThirdPartyManager::OnHighScoreLoadedCallback, &heard);

        // The three components come to life together, as on a scene object.
        servicesObject = GameObject::Create("ThirdPartyManager");
        servicesObject->SetActive(false);
        manager = servicesObject->AddComponent<ThirdPartyManager>();
        ads = servicesObject->AddComponent<ThirdPartyAds>();
        gameServices = servicesObject->AddComponent<ThirdPartyGameServices>();
        servicesObject->SetActive(true);
        // The first frame: the manager hears the run's events from here on.
        Frames(1);
    }
    ~ServicesFixture() override {
        hookups.Clear();
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        Application::EmulatePlatform(RuntimePlatform::Other);
    }

    /// Runs frames for `seconds` of frame time, the real clock keeping pace.
    void Seconds(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            realClock_ += 1.0 / 60.0;
            engine_->Step();
        }
    }

    /// The remote settings arrive now; the services start.
    void SettingsArrive() { world.remote->Complete(); }

    const AdmobDef& Admob() const { return Game::Ads().Admob(); }
    std::shared_ptr<ScriptedAd> LastInterstitial() const { return world.ads->Last(AdKind::Interstitial); }
    std::shared_ptr<ScriptedAd> LastBanner() const { return world.ads->Last(AdKind::Banner); }
    std::shared_ptr<ScriptedAd> LastRewarded() const { return world.ads->Last(AdKind::Rewarded); }

    /// Both sides finish their start-up: the sign-in fails, the start-up interstitial is shown and closed.
    void OpenTheLaunchGate() {
        SettingsArrive();
        world.social->AnswerSignIn(false);
        LastInterstitial()->AnswerLoad();
        LastInterstitial()->Close();
        Frames(1);
        ASSERT_EQ(heard.thirdPartiesLoaded, 1);
    }

    Nuvra::Tests::TempFolder folder_;
    ScriptedWorld world;
    Heard heard;
    Nuvra::Platform::Subscriptions hookups;
    SaveDataManager* save = nullptr;
    ScoreManager* score = nullptr;
    GameObject* servicesObject = nullptr;
    ThirdPartyManager* manager = nullptr;
    ThirdPartyAds* ads = nullptr;
    ThirdPartyGameServices* gameServices = nullptr;
};

}  // namespace RolvexTest
