// A rewarded video through the ads facade, on the simulated ad network: the offer asks for a
// video, WATCH shows it, and the gems are paid once the video has been watched to its end.
// The network answers on a thread of its own, as a phone's ad SDK does: the delegate's calls
// cross to the main thread through the dispatcher before they touch any object. The start of
// an ad offer of your own; on a phone the same facade talks to the phone's network.
//
//   rolvex_example_rewarded_video                    a window; click WATCH, watch the video to its end
//   rolvex_example_rewarded_video --headless         taps WATCH itself and checks the payment
//   rolvex_example_rewarded_video --screenshot FILE  the same in a window, then its last frame as PNG

#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ads/Ads.h"
#include "platform/app/Application.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tasks/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using namespace Nuvra::Platform;
using Nuvra::Platform::Services::AdWorld;
using Nuvra::Platform::Services::OutsideWorld;
using Nuvra::Platform::Services::SimulatedAdNetwork;
using Nuvra::ThirdParties::Ads::Ads;
using Nuvra::ThirdParties::Ads::AdsDelegate;
using Nuvra::ThirdParties::Ads::AdTypes;

namespace {

const std::string VideoUnit = "rewarded-0";
constexpr int GemsPerVideo = 20;

class RewardedOffer final : public Behaviour, public AdsDelegate {
public:
    RewardedOffer(Button& watch, Text& status) : watch_(&watch), status_(&status) {}

    int Gems() const { return gems_; }
    int VideosPaid() const { return paid_; }

protected:
    void Awake() override { self_ = this; }
    void Start() override {
        Listen<&RewardedOffer::OnWatchClicked>(watch_->OnClick);
        Ads::Init("example-app", this);
        Request();
    }
    // No call of the network's reaches the offer once it is gone.
    void OnDestroy() override { Ads::ForgetDelegate(this); }

private:
    // The network's thread: nothing but a hand-over to the main thread.
    void OnAdsLoaded(AdTypes type, const std::string& /*zone*/) override {
        if (type == AdTypes::VIDEOREWARDED) Post<&RewardedOffer::VideoReady>();
    }
    void OnError(const std::string& /*description*/, AdTypes type, const std::string& /*zone*/) override {
        if (type == AdTypes::VIDEOREWARDED) Post<&RewardedOffer::VideoFailed>();
    }
    // Only for a video watched to its end; one closed early reports its close alone.
    void OnReward(AdTypes /*type*/, const std::string& /*provider*/, const std::string& /*zone*/) override {
        Post<&RewardedOffer::Pay>();
    }
    void OnClose(AdTypes type, const std::string& /*provider*/, const std::string& /*zone*/) override {
        if (type == AdTypes::VIDEOREWARDED) Post<&RewardedOffer::Request>();
    }
    void OnClick(AdTypes, const std::string&, const std::string&) override {}
    void OnShow(AdTypes, const std::string&, const std::string&) override {}

    // Runs `Method` on the main thread at the frame's dispatch, if the offer is still there then.
    template <void (RewardedOffer::*Method)()>
    void Post() {
        MainThreadDispatcher::Enqueue([self = self_] {
            if (RewardedOffer* live = self.Get()) (live->*Method)();
        });
    }

    // The main thread.
    void Request() {
        watch_->SetInteractable(false);
        Say("Finding a video...");
        Ads::FetchRewardedVideoAd(VideoUnit);
    }
    void VideoReady() {
        watch_->SetInteractable(true);
        Say("WATCH a video for " + std::to_string(GemsPerVideo) + " gems");
    }
    void VideoFailed() {
        Say("No video now; trying again");
        StartCoroutine(RetryCoroutine());
    }
    Coroutine RetryCoroutine() {
        co_await WaitForSeconds{3.0};
        Request();
    }
    void OnWatchClicked() {
        if (!Ads::isRewardedVideoReady(VideoUnit)) return;
        watch_->SetInteractable(false);
        Ads::ShowVideoRewardedWithZone(VideoUnit);
    }
    void Pay() {
        gems_ += GemsPerVideo;
        ++paid_;
        Say("Thank you!");
    }
    void Say(const std::string& line) { status_->SetContent(line + "\nGems: " + std::to_string(gems_)); }

    Button* watch_;
    Text* status_;
    WeakRef<RewardedOffer> self_;  // made on the main thread; copied by the network's
    int gems_ = 0;
    int paid_ = 0;
};

GameObject* Element(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Text* Label(GameObject& on, const std::string& content, int size) {
    auto* text = on.AddComponent<Text>();
    text->SetContent(content);
    text->SetFontSize(size);
    text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    text->SetRaycastTarget(false);
    return text;
}

struct Widgets {
    Button* watch = nullptr;
    RewardedOffer* offer = nullptr;
};

Widgets BuildScreen() {
    GameObject::Create("Camera")->AddComponent<Camera>()->SetClearColor({0.12f, 0.1f, 0.2f, 1.0f});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Text* status = Label(*Element(canvas->GetTransform(), "Status", {0.0f, 250.0f}, {1000.0f, 300.0f}), "", 56);
    GameObject* watch = Element(canvas->GetTransform(), "Watch", {0.0f, -250.0f}, {520.0f, 150.0f});
    auto* image = watch->AddComponent<Image>();
    image->SetColor({1.0f, 0.75f, 0.25f, 1.0f});
    image->SetCornerRadius(75.0f);
    Widgets widgets;
    widgets.watch = watch->AddComponent<Button>();  // greyed while no video is there
    Label(*Element(watch->GetTransform(), "Label", {0.0f, 0.0f}, {520.0f, 150.0f}), "WATCH", 64);
    widgets.offer = canvas->AddComponent<RewardedOffer>(*widgets.watch, *status);
    return widgets;
}

// This run's outside world: the network alone. The engine stops it when it shuts down.
std::shared_ptr<SimulatedAdNetwork> InstallNetwork(std::shared_ptr<SimulatedAdNetwork> network) {
    Nuvra::Platform::Services::InstalledServices services;
    services.Ads = network;
    OutsideWorld::Install(std::move(services));
    return network;
}

// A finger's press and release on the button's centre, delivered at the next frame's pointer phase.
void Tap(const Button& button) {
    const glm::vec2 centre = button.GetComponent<RectTransform>()->ScreenRect().Center();
    const float y = static_cast<float>(Screen::Height()) - centre.y;  // window pixels, y down
    EventSystem::QueuePointer({PointerKind::Press, centre.x, y, 1}, 1);
    EventSystem::QueuePointer({PointerKind::Release, centre.x, y, 1}, 1);
}

// Frames until `done`, at most `seconds` of them; whether it came.
template <typename Done>
bool FramesUntil(Engine& engine, float seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i) engine.Step();
    return done();
}

// Waits for the video, taps WATCH, lets the video run; false, saying why, when the gems were
// not paid exactly once or no next video came.
bool WatchOnce(Engine& engine, const Widgets& widgets, const SimulatedAdNetwork& network) {
    bool ok = true;
    auto expect = [&ok](bool condition, std::string_view what) {
        if (!condition) std::cerr << "rewarded_video: " << what << '\n';
        ok = ok && condition;
    };
    engine.Step();  // the first frame: Start asks for a video
    expect(!widgets.watch->Interactable(), "WATCH waits for a video");
    auto ready = [&] { return widgets.watch->Interactable() && Ads::isRewardedVideoReady(VideoUnit); };
    expect(FramesUntil(engine, 5.0f, ready), "a video loaded within 5 s");
    expect(widgets.offer->Gems() == 0, "nothing is paid for a video not yet watched");
    Tap(*widgets.watch);
    expect(FramesUntil(engine, 10.0f, [&] { return widgets.offer->VideosPaid() > 0; }), "the video paid within 10 s");
    expect(FramesUntil(engine, 5.0f, ready), "the next video loaded");
    expect(widgets.offer->Gems() == GemsPerVideo && widgets.offer->VideosPaid() == 1, "one video, paid once");
    const auto counts = network.Counts();
    expect(counts.RewardedShown == 1 && counts.RewardsEarned == 1, "the network showed one video, watched to its end");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    AdWorld world;
    world.RewardedLength = 2.0f;
    if (mode == "--headless" && argc == 2) {
        HeadlessBackend backend;
        backend.SetRealTimeFollowsFrames(true);
        Engine engine(backend);
        // The phones' ad object talks to the installed network; elsewhere a stand-in answers at once.
        Application::EmulatePlatform(RuntimePlatform::Android);
        // Headless, the network answers on the main thread at the frame's time, so the run repeats
        // exactly; nobody watches, so the video closes itself at its end.
        world.EventsOnMainThread = true;
        const auto network = InstallNetwork(std::make_shared<SimulatedAdNetwork>(world, 1, false));
        const Widgets widgets = BuildScreen();
        const bool ok = WatchOnce(engine, widgets, *network);
        engine.Shutdown();
        std::cout << (ok ? "the video was watched to its end and paid once\n" : "");
        return ok ? 0 : 1;
    }
    Desktop::DesktopConfig config;
    config.title = "Rewarded video";
    config.assetsFolder = ROLVEX_SOURCE_ASSETS;
    const bool scripted = mode == "--screenshot" && argc == 3;
    if (scripted) {
        config.screenshotFile = argv[2];
        config.fixedStep = 1.0 / 60.0;
        world.AutoClose = true;  // nobody at this window either
    } else if (argc > 1) {
        std::cerr << "usage: " << argv[0] << " [--headless | --screenshot FILE]\n";
        return 2;
    }
    Desktop::DesktopBackend backend(config);
    Engine engine(backend);
    if (!backend.Init(engine)) return 1;
    Application::EmulatePlatform(RuntimePlatform::Android);
    // A player at the window closes the video; its thread goes by the window's clock.
    const auto network = InstallNetwork(
        std::make_shared<SimulatedAdNetwork>(world, 1, true, [&backend] { return backend.RealTime(); }));
    const Widgets widgets = BuildScreen();
    const bool ok = scripted ? WatchOnce(engine, widgets, *network) : (engine.Run(0), true);
    engine.Shutdown();
    return backend.Shutdown() && ok ? 0 : 1;
}
