// The ads facade and its platform objects, driven from the network's side by
// a scripted ad service.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ads/Ads.h"
#include "foundation/ads/AdsObjectAndroid.h"
#include "foundation/ads/AdsObjectEditor.h"
#include "foundation/ads/AdsObjectIOS.h"
#include "platform/app/Application.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedServices.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Application;
using Nuvra::Platform::RuntimePlatform;
using Nuvra::ThirdParties::Ads::Ads;
using Nuvra::ThirdParties::Ads::AdsDelegate;
using Nuvra::ThirdParties::Ads::AdsFactory;
using Nuvra::ThirdParties::Ads::AdTypes;

// The names become part of the recorded lines that tests compare as text. The question mark is
// reached only by a value outside the enumeration.
const char* TypeName(AdTypes type) {
    switch (type) {
        case AdTypes::BANNER: return "BANNER";
        case AdTypes::INTERSTITIAL: return "INTERSTITIAL";
        case AdTypes::VIDEOINTERSTITIAL: return "VIDEOINTERSTITIAL";
        case AdTypes::VIDEOREWARDED: return "VIDEOREWARDED";
    }
    return "?";
}

// Writes every call down as one line, with the thread it came on.
class RecordingDelegate : public AdsDelegate {
public:
    // The overrides share one layout: event, type, provider where there is one, then the zone in
    // brackets, so that an empty zone still shows as []. Errors put their description before the
    // type.
    void OnAdsLoaded(AdTypes adType, const std::string& zoneId) override {
        Note(std::string("OnAdsLoaded ") + TypeName(adType) + " [" + zoneId + "]");
    }
    void OnError(const std::string& description, AdTypes type, const std::string& zoneId) override {
        Note("OnError " + description + " " + TypeName(type) + " [" + zoneId + "]");
    }
    void OnClick(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note(std::string("OnClick ") + TypeName(adType) + " " + provider + " [" + zoneId + "]");
    }
    void OnClose(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note(std::string("OnClose ") + TypeName(adType) + " " + provider + " [" + zoneId + "]");
    }
    void OnShow(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note(std::string("OnShow ") + TypeName(adType) + " " + provider + " [" + zoneId + "]");
    }
    void OnReward(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note(std::string("OnReward ") + TypeName(adType) + " " + provider + " [" + zoneId + "]");
    }

    // Returns a copy made under the lock, so a test can compare it while another thread goes on
    // reporting.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    // Both lists grow under one lock, so the same index in each belongs to the same call. The
    // event table test relies on this when it pairs the last line with the last thread.
    void Note(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        threads_.push_back(std::this_thread::get_id());
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

class AdsTest : public HeadlessFixture {
protected:
    // The platform is set before the test body runs because the factory chooses its object by it;
    // the scripted services go in before Init for the same reason.
    explicit AdsTest(RuntimePlatform platform = RuntimePlatform::Android) {
        Application::EmulatePlatform(platform);
        world.Install();
    }
    // The emulated platform is shared by the whole process, so it is put back for the tests that
    // follow.
    ~AdsTest() override { Application::EmulatePlatform(RuntimePlatform::Other); }

    ScriptedWorld world;
    RecordingDelegate delegate;
};

TEST_F(AdsTest, BeforeInitEveryQueryIsFalseAndNoRequestReachesTheNetwork) {
    EXPECT_EQ(Ads::Instance(), nullptr);
    Ads::FetchBannerAd("b");
    Ads::FetchInterstitialAd("i");
    Ads::FetchRewardedVideoAd("r");
    Ads::ShowInterstitialWithZone("");
    EXPECT_FALSE(Ads::isBannerReady());
    EXPECT_FALSE(Ads::isInterstitialReady());
    EXPECT_FALSE(Ads::isVideoReady());
    EXPECT_FALSE(Ads::isRewardedVideoReady("r"));
    // The scripted network lists the ads it was asked to make, so empty lists show that the early
    // calls were dropped and not kept for later.
    EXPECT_TRUE(world.ads->Made(AdKind::Banner).empty());
    EXPECT_TRUE(world.ads->Made(AdKind::Interstitial).empty());
    EXPECT_TRUE(world.ads->Made(AdKind::Rewarded).empty());
    EXPECT_EQ(world.ads->Initializations(), 0);
}

TEST_F(AdsTest, InitStartsTheNetworkOnceAndASecondInitChangesNothing) {
    Ads::Init("app", &delegate);
    RecordingDelegate other;
    // Only the delegate differs from the first call. The load answered below reaches the first
    // delegate, so a second Init neither restarts the network nor redirects its reports.
    Ads::Init("app", &other);
    EXPECT_NE(Ads::Instance(), nullptr);
    EXPECT_EQ(world.ads->Initializations(), 1);
    Ads::FetchInterstitialAd("i");
    world.ads->Last(AdKind::Interstitial)->AnswerLoad();
    EXPECT_EQ(delegate.Calls().size(), 1u);
    EXPECT_TRUE(other.Calls().empty());
}

// A run started before the services (a bot, a fast tap) hides the banner first:
// the facade that call makes must not leave the whole launch without ads.
TEST_F(AdsTest, HideBannerBeforeInitMakesAFacadeThatInitStillStarts) {
    Ads::HideBanner();
    ASSERT_NE(Ads::Instance(), nullptr);
    Ads::FetchInterstitialAd("i");
    EXPECT_TRUE(world.ads->Made(AdKind::Interstitial).empty()) << "no platform object before Init";
    Ads::Init("app", &delegate);
    EXPECT_EQ(world.ads->Initializations(), 1);
    Ads::FetchInterstitialAd("i");
    world.ads->Last(AdKind::Interstitial)->AnswerLoad();
    EXPECT_TRUE(Ads::isInterstitialReady());
    // One report only: the fetch made before Init was dropped, not queued and replayed once the
    // platform object existed.
    EXPECT_EQ(delegate.Calls().size(), 1u);
}

TEST_F(AdsTest, TheFactoryPicksTheObjectOfThePlatformAndTheEditorElsewhere) {
    struct Case {
        RuntimePlatform platform;
        bool android;
        bool ios;
        bool editor;
    };
    // Each case checks the three casts, so the factory must return the expected kind and neither
    // of the others.
    for (const Case& c :
         {Case{RuntimePlatform::Android, true, false, false}, Case{RuntimePlatform::IPhonePlayer, false, true, false},
          Case{RuntimePlatform::Other, false, false, true}}) {
        // The factory reads the platform at each call, so one test can walk through the platforms
        // without a new facade.
        Application::EmulatePlatform(c.platform);
        auto object = AdsFactory::InitAdsObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(dynamic_cast<Nuvra::ThirdParties::Ads::AdsObjectAndroid*>(object.get()) != nullptr, c.android);
        EXPECT_EQ(dynamic_cast<Nuvra::ThirdParties::Ads::AdsObjectIOS*>(object.get()) != nullptr, c.ios);
        EXPECT_EQ(dynamic_cast<Nuvra::ThirdParties::Ads::AdsObjectEditor*>(object.get()) != nullptr, c.editor);
    }
}

TEST_F(AdsTest, TheBannerIsFullWidthAtTheBottomOnAndroidAndAtTheTopOnIOS) {
    // A width set by the test makes full width recognisable as 720. The size is static, so it is
    // restored after the loop.
    Nuvra::Platform::Screen::SetSize(720, 1280);
    for (auto [platform, edge] : {std::pair{RuntimePlatform::Android, Services::AdEdge::Bottom},
                                  std::pair{RuntimePlatform::IPhonePlayer, Services::AdEdge::Top}}) {
        Application::EmulatePlatform(platform);
        // Drives the platform object directly, because the facade keeps the object of its first
        // Init and could not change platform within one test.
        auto object = AdsFactory::InitAdsObject();
        object->InitWithAppId("app", &delegate);
        object->FetchBannerAd("b");
        auto banner = world.ads->Last(AdKind::Banner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->Edge(), edge);
        EXPECT_EQ(banner->Size().Width, 720);
    }
    Nuvra::Platform::Screen::SetSize(Nuvra::Platform::Screen::DefaultWidth, Nuvra::Platform::Screen::DefaultHeight);
}

TEST_F(AdsTest, ABannerLoadsOnlyWhenShownAndIsReadyBeforeItExists) {
    Ads::Init("app", &delegate);
    // Banner readiness does not depend on a banner: it is true right after Init, before anything
    // has been fetched. Without a network it is false, as a later test shows.
    EXPECT_TRUE(Ads::isBannerReady());
    Ads::FetchBannerAd("b");
    auto banner = world.ads->Last(AdKind::Banner);
    ASSERT_NE(banner, nullptr);
    // Fetching creates the banner but requests nothing. The load comes with the show below, unlike
    // an interstitial, which loads as soon as it is fetched.
    EXPECT_EQ(banner->Loads(), 0);
    EXPECT_TRUE(delegate.Calls().empty());
    // The zone is left empty, and the banner fetched last is the one that loads.
    Ads::ShowBannerWithZone("");
    EXPECT_EQ(banner->Loads(), 1);
    Ads::HideBanner();
    EXPECT_EQ(banner->Hides(), 1);
    // A fresh banner replaces the old one, which goes for good.
    Ads::FetchBannerAd("b2");
    EXPECT_TRUE(banner->Destroyed());
    EXPECT_EQ(world.ads->Last(AdKind::Banner)->Unit(), "b2");
}

TEST_F(AdsTest, AFetchReplacesALoadedInterstitialWhichIsNotReadyUntilTheNewOneLoads) {
    Ads::Init("app", &delegate);
    Ads::FetchInterstitialAd("i1");
    auto first = world.ads->Last(AdKind::Interstitial);
    EXPECT_EQ(first->Loads(), 1);
    first->AnswerLoad();
    EXPECT_TRUE(Ads::isInterstitialReady());
    // Only an interstitial was fetched, yet the video query is true as well: the two answer for
    // the same loaded ad.
    EXPECT_TRUE(Ads::isVideoReady());

    // The replacement takes effect at the fetch, not when the new ad arrives. From here until i2
    // answers, there is nothing ready to show even though i1 had loaded.
    Ads::FetchInterstitialAd("i2");
    EXPECT_TRUE(first->Destroyed());
    EXPECT_FALSE(Ads::isInterstitialReady());
    auto second = world.ads->Last(AdKind::Interstitial);
    EXPECT_EQ(second->Unit(), "i2");
    EXPECT_EQ(second->Loads(), 1);
    second->AnswerLoad();
    EXPECT_TRUE(Ads::isInterstitialReady());
    // The zone does not choose the ad: the one fetched last, i2, is shown.
    Ads::ShowInterstitialWithZone("ignored");
    EXPECT_EQ(second->Shows(), 1);
}

TEST_F(AdsTest, ARewardedUnitIsRequestedOnceWhileLoadingOrLoadedAndAgainAfterAFailure) {
    Ads::Init("app", &delegate);
    Ads::FetchRewardedVideoAd("r");
    // The first request has not been answered yet, so this repeat is absorbed and the count stays
    // at 1.
    Ads::FetchRewardedVideoAd("r");
    EXPECT_EQ(world.ads->Requests(AdKind::Rewarded), 1);
    auto slot = world.ads->Last(AdKind::Rewarded);
    slot->AnswerLoad();
    EXPECT_TRUE(Ads::isRewardedVideoReady("r"));
    EXPECT_FALSE(Ads::isRewardedVideoReady("other"));
    // The same holds once the unit has loaded: a fetch keeps the waiting video instead of throwing
    // it away.
    Ads::FetchRewardedVideoAd("r");
    EXPECT_EQ(world.ads->Made(AdKind::Rewarded).size(), 1u);

    Ads::ShowVideoRewardedWithZone("r");
    EXPECT_EQ(slot->Shows(), 1);
    // Closing frees the zone. The fetches that get through are therefore the first, the one after
    // this close and the one after the failure, which gives three slots and three requests.
    slot->Close();
    // Neither loading nor loaded: a new slot and a new request.
    Ads::FetchRewardedVideoAd("r");
    ASSERT_EQ(world.ads->Made(AdKind::Rewarded).size(), 2u);
    auto second = world.ads->Last(AdKind::Rewarded);
    second->FailLoad();
    Ads::FetchRewardedVideoAd("r");
    EXPECT_EQ(world.ads->Made(AdKind::Rewarded).size(), 3u);
    EXPECT_EQ(world.ads->Requests(AdKind::Rewarded), 3);
    // A zone without a slot shows nothing.
    Ads::ShowVideoRewardedWithZone("never-fetched");
}

TEST_F(AdsTest, WithoutANetworkEveryCallDoesNothingAndEveryQueryIsFalse) {
    // Replaces the scripted services from the constructor with an empty set. It comes before Init,
    // so the platform object starts without a network.
    Services::OutsideWorld::Install({});
    Ads::Init("app", &delegate);
    ASSERT_NE(Ads::Instance(), nullptr);
    Ads::FetchBannerAd("b");
    Ads::ShowBannerWithZone("");
    Ads::FetchInterstitialAd("i");
    Ads::FetchVideoAd("v");
    Ads::FetchRewardedVideoAd("r");
    Ads::ShowInterstitialWithZone("");
    Ads::ShowVideoRewardedWithZone("r");
    Ads::HideBanner();
    // With a network this query would already be true after Init.
    EXPECT_FALSE(Ads::isBannerReady());
    EXPECT_FALSE(Ads::isInterstitialReady());
    EXPECT_FALSE(Ads::isVideoReady());
    EXPECT_FALSE(Ads::isRewardedVideoReady("r"));
    EXPECT_TRUE(delegate.Calls().empty());
}

// Each of the network's events, and the delegate call it becomes.
struct EventCase {
    const char* name;
    AdKind kind;
    // The facade call that creates the ad; its argument is the unit, which some of the expected
    // lines repeat as the zone.
    void (*fetch)(const std::string&);
    // Null stands for a failed load. That event needs a message, which a pointer to a function
    // without arguments cannot pass, so the loop calls a helper instead.
    void (ScriptedAd::*event)();
    const char* expected;
};

// The text is fixed because the expected error lines contain it.
void FailWithMessage(ScriptedAd& ad) { ad.FailLoad("Network error"); }

// The parameter says where the network raises its events: false for the test's own thread, true
// for another one.
class AdEventTableTest : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdEventTableTest, EveryEventReachesTheDelegateAsTheTableSaysOnTheThreadThatRaisedIt) {
    if (GetParam()) ROLVEX_SKIP_WITHOUT_THREADS();
    world.ads->SetThreaded(GetParam());
    Ads::Init("app", &delegate);
    // Some rows are easy to misread. A banner opening counts as a click, while an interstitial
    // opening is a show and its impression is the click. Loads and failures of a video carry the
    // video type, but its other events say INTERSTITIAL. Banners and interstitials name their zone
    // only when loaded; rewarded ads name it in each event.
    const std::vector<EventCase> cases = {
        {"banner loaded", AdKind::Banner, &Ads::FetchBannerAd, &ScriptedAd::AnswerLoad, "OnAdsLoaded BANNER [u]"},
        {"banner failed", AdKind::Banner, &Ads::FetchBannerAd, nullptr, "OnError Network error BANNER []"},
        {"banner opening", AdKind::Banner, &Ads::FetchBannerAd, &ScriptedAd::Open, "OnClick BANNER Admob []"},
        {"banner closed", AdKind::Banner, &Ads::FetchBannerAd, &ScriptedAd::Close, "OnClose BANNER Admob []"},
        {"interstitial loaded", AdKind::Interstitial, &Ads::FetchInterstitialAd, &ScriptedAd::AnswerLoad,
         "OnAdsLoaded INTERSTITIAL [u]"},
        {"interstitial failed", AdKind::Interstitial, &Ads::FetchInterstitialAd, nullptr,
         "OnError Network error INTERSTITIAL []"},
        {"interstitial opening", AdKind::Interstitial, &Ads::FetchInterstitialAd, &ScriptedAd::Open,
         "OnShow INTERSTITIAL Admob []"},
        {"interstitial closed", AdKind::Interstitial, &Ads::FetchInterstitialAd, &ScriptedAd::Close,
         "OnClose INTERSTITIAL Admob []"},
        {"interstitial impression", AdKind::Interstitial, &Ads::FetchInterstitialAd, &ScriptedAd::Impression,
         "OnClick INTERSTITIAL Admob []"},
        {"video loaded", AdKind::Interstitial, &Ads::FetchVideoAd, &ScriptedAd::AnswerLoad,
         "OnAdsLoaded VIDEOINTERSTITIAL [u]"},
        {"video failed", AdKind::Interstitial, &Ads::FetchVideoAd, nullptr,
         "OnError Network error VIDEOINTERSTITIAL []"},
        {"video opening", AdKind::Interstitial, &Ads::FetchVideoAd, &ScriptedAd::Open, "OnShow INTERSTITIAL Admob []"},
        {"video closed", AdKind::Interstitial, &Ads::FetchVideoAd, &ScriptedAd::Close, "OnClose INTERSTITIAL Admob []"},
        {"video impression", AdKind::Interstitial, &Ads::FetchVideoAd, &ScriptedAd::Impression,
         "OnClick INTERSTITIAL Admob []"},
        {"rewarded loaded", AdKind::Rewarded, &Ads::FetchRewardedVideoAd, &ScriptedAd::AnswerLoad,
         "OnAdsLoaded VIDEOREWARDED [u]"},
        {"rewarded failed", AdKind::Rewarded, &Ads::FetchRewardedVideoAd, nullptr,
         "OnError Network error VIDEOREWARDED [u]"},
        {"rewarded opening", AdKind::Rewarded, &Ads::FetchRewardedVideoAd, &ScriptedAd::Open,
         "OnShow VIDEOREWARDED Admob [u]"},
        {"rewarded closed", AdKind::Rewarded, &Ads::FetchRewardedVideoAd, &ScriptedAd::Close,
         "OnClose VIDEOREWARDED Admob [u]"},
        {"rewarded reward", AdKind::Rewarded, &Ads::FetchRewardedVideoAd, &ScriptedAd::EarnReward,
         "OnReward VIDEOREWARDED Admob [u]"},
    };
    std::size_t seen = 0;
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A rewarded slot that is loading or loaded takes no new request: answer the last one first.
        if (auto pending = world.ads->Last(AdKind::Rewarded); pending && c.kind == AdKind::Rewarded)
            pending->FailLoad();
        // Taken after the pending slot has failed, because that failure may itself add an error
        // line that does not belong to this case.
        seen = delegate.Calls().size();
        c.fetch("u");
        // Looked up after the fetch, since the fetch makes the ad that is to raise the event.
        auto ad = world.ads->Last(c.kind);
        ASSERT_NE(ad, nullptr);
        if (c.event != nullptr) {
            ((*ad).*(c.event))();
        } else {
            FailWithMessage(*ad);
        }
        // Read without waiting, so even in threaded mode the scripted event must have reached the
        // delegate by the time its call returns.
        const auto calls = delegate.Calls();
        // Exactly one more line: the event must not be reported twice, and the fetch itself must
        // not report anything.
        ASSERT_EQ(calls.size(), seen + 1);
        EXPECT_EQ(calls.back(), c.expected);
        const bool onMainThread = delegate.Threads().back() == std::this_thread::get_id();
        // The facade passes events on without moving them to the main thread. With the parameter
        // false the two thread ids match; with true they must differ.
        EXPECT_EQ(onMainThread, !GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(MainThreadAndNetworkThread, AdEventTableTest, ::testing::Bool(), RolvexTest::ThreadName);

// Holds the network's thread inside a call until told to go on.
class BlockingDelegate : public AdsDelegate {
public:
    void OnAdsLoaded(AdTypes, const std::string&) override { Enter(); }
    void OnError(const std::string&, AdTypes, const std::string&) override { Enter(); }
    void OnClick(AdTypes, const std::string&, const std::string&) override { Enter(); }
    void OnClose(AdTypes, const std::string&, const std::string&) override { Enter(); }
    void OnShow(AdTypes, const std::string&, const std::string&) override { Enter(); }
    void OnReward(AdTypes, const std::string&, const std::string&) override { Enter(); }

    // Only the first call blocks. A later one would pass straight through and be counted, so a
    // call that wrongly gets through shows up as a wrong count, not as a hang.
    void Enter() {
        // Counted before the flag is raised, so whoever sees the flag also sees the call in the
        // count.
        ++calls;
        inside = true;
        if (calls == 1) {
            while (!release) std::this_thread::yield();
            // ForgetDelegate has been asked by now; give it room to return too early.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Cleared as the last step, so a thread that finds it false after the first call knows
        // that the delegate's work is over.
        inside = false;
    }

    // These are atomic because the network's thread, the forgetting thread and the test itself
    // touch them without a lock.
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
};

// Three threads take part. One is held inside the delegate, a second asks the facade to forget
// that delegate, and the test's own thread then releases the first. Forgetting must not return
// before the held call is over, since the caller may destroy the delegate right afterwards.
TEST_F(AdsTest, ForgetDelegateWaitsForTheCallUnderWayAndNoCallFollows) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    BlockingDelegate blocking;
    Ads::Init("app", &blocking);
    Ads::FetchRewardedVideoAd("r");
    auto slot = world.ads->Last(AdKind::Rewarded);
    // Failing the load enters the delegate's error call on this thread and stays there; the loop
    // below waits until it has.
    std::thread network([&] { slot->FailLoad(); });
    while (!blocking.inside) std::this_thread::yield();

    std::atomic<bool> forgotten{false};
    // Starts as true, the failing answer. A plain bool is enough, because it is read only after
    // the thread that writes it has been joined.
    bool insideWhenForgotten = true;
    std::thread forgetting([&] {
        Ads::ForgetDelegate(&blocking);
        // Sampled straight after the return: still being true would mean that forgetting did not
        // wait for the call.
        insideWhenForgotten = blocking.inside;
        forgotten = true;
    });
    // Has to come before the joins: the held call ends only on this flag, and forgetting waits for
    // that call.
    blocking.release = true;
    forgetting.join();
    network.join();
    EXPECT_TRUE(forgotten);
    EXPECT_FALSE(insideWhenForgotten);

    // The network goes on reporting; nothing reaches the forgotten delegate.
    std::thread later([&] {
        slot->Open();
        slot->Close();
    });
    later.join();
    // Still the one held call, so neither the opening nor the closing got through.
    EXPECT_EQ(blocking.calls, 1);
}

class EditorAdsTest : public AdsTest {
protected:
    // No mobile platform is emulated here, so the factory supplies the editor object, which
    // answers by itself.
    EditorAdsTest() : AdsTest(RuntimePlatform::Other) {}
};

TEST_F(EditorAdsTest, ARewardedVideoPaysOnlyWhenShownAndItsFetchOnlyReportsItLoaded) {
    Ads::Init("app", &delegate);
    Ads::FetchRewardedVideoAd("r");
    EXPECT_EQ(delegate.Calls(), std::vector<std::string>{"OnAdsLoaded VIDEOREWARDED [r]"});
    EXPECT_TRUE(Ads::isRewardedVideoReady("r"));
    Ads::ShowVideoRewardedWithZone("r");
    // Show, reward and close are reported inside the show call, in this order; no frame has to
    // pass.
    EXPECT_EQ(delegate.Calls(),
              (std::vector<std::string>{"OnAdsLoaded VIDEOREWARDED [r]", "OnShow VIDEOREWARDED Editor [r]",
                                        "OnReward VIDEOREWARDED Editor [r]", "OnClose VIDEOREWARDED Editor [r]"}));
    // Shown once: a second show pays nothing until the zone is fetched again.
    Ads::ShowVideoRewardedWithZone("r");
    Ads::ShowVideoRewardedWithZone("other");
    EXPECT_EQ(delegate.Calls().size(), 4u);
    // The editor object made up these events alone: the scripted network was never asked for a
    // rewarded ad.
    EXPECT_TRUE(world.ads->Made(AdKind::Rewarded).empty());
}

TEST_F(EditorAdsTest, AnInterstitialLoadsAtOnceAndClosesAsSoonAsItIsShown) {
    Ads::Init("app", &delegate);
    Ads::FetchInterstitialAd("i");
    Ads::ShowInterstitialWithZone("");
    // The two spaces are intended: the provider is empty here, and the recorder puts a space on
    // either side of it. No show is reported, only the load and the close.
    EXPECT_EQ(delegate.Calls(), (std::vector<std::string>{"OnAdsLoaded INTERSTITIAL [i]", "OnClose INTERSTITIAL  []"}));
    EXPECT_FALSE(Ads::isBannerReady());
    EXPECT_FALSE(Ads::isInterstitialReady());
}

}  // namespace
}  // namespace RolvexTest

namespace RolvexTest {
namespace {

// Against the simulated network, where a video on screen no longer counts as
// loaded: the request the pacing makes right after a reward must leave the
// video on screen, so its close still comes.
TEST_F(AdsTest, ARequestWhileAVideoIsOnScreenWaitsForItsClose) {
    namespace Services = Nuvra::Platform::Services;
    Services::AdWorld adWorld;
    // Equal limits fix the answer time at 0.2 s, so advancing 0.3 s is sure to cover a load.
    adWorld.LatencyMin = adWorld.LatencyMax = 0.2f;
    adWorld.RewardedLength = 2.0f;
    adWorld.EventsOnMainThread = true;
    auto network = std::make_shared<Services::SimulatedAdNetwork>(adWorld, 1, /*playerAtScreen=*/true);
    Services::InstalledServices services;
    services.Ads = network;
    // Takes the place of the scripted services from the fixture, and must do so before Init picks
    // up the network.
    Services::OutsideWorld::Install(services);
    // Moves the clock and runs one frame per step of 1/60 s, so 0.3 s takes about 18 frames. The
    // network sees time pass gradually instead of in one jump.
    auto advance = [this](double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            realClock_ += 1.0 / 60.0;
            Frames(1);
        }
    };
    Ads::Init("app", &delegate);
    Ads::FetchRewardedVideoAd("r");
    advance(0.3);
    ASSERT_TRUE(Ads::isRewardedVideoReady("r"));
    Ads::ShowVideoRewardedWithZone("r");
    // Longer than the 2.0 s of the video, so the reward has been earned while the ad is still on
    // screen.
    advance(2.2);  // watched to the end; the player has not closed it yet
    ASSERT_NE(network->ShownAd(), nullptr);
    ASSERT_EQ(network->Counts().RewardsEarned, 1);

    Ads::FetchRewardedVideoAd("r");
    // More than twice the answer time: had the request gone out at once, its load would have been
    // reported by now and the count below would be 2.
    advance(0.5);
    EXPECT_NE(network->ShownAd(), nullptr) << "the video stays until the player closes it";
    const std::vector<std::string> calls = delegate.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnClose VIDEOREWARDED Admob [r]"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnAdsLoaded VIDEOREWARDED [r]"), 1) << "no second request yet";
}

}  // namespace
}  // namespace RolvexTest
