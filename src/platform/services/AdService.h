#pragma once
// The ad network as the game sees it: banner views, interstitials and rewarded
// ads, each made for one ad unit and reporting through the listener it was made
// with. Listeners are called on the network's own thread (or, in a world that
// delivers there, on the main thread during the frame); the network never calls
// a listener of an ad after that ad's Destroy() has returned, nor after the
// last handle to it is dropped. Every call may come from any thread.

#include <functional>
#include <memory>
#include <string>

namespace Nuvra::Platform::Services {

/// The screen edge a banner is anchored to.
enum class AdEdge { Top, Bottom };

/// Pixels of the window the ad is drawn in.
struct AdSize {
    int Width = 0;
    int Height = 0;
};

/// What an ad reports. Unset members are not called; which ones an ad raises
/// depends on its kind (only a rewarded ad earns a reward).
struct AdListener {
    std::function<void()> OnLoaded;
    std::function<void(const std::string& message)> OnFailedToLoad;
    std::function<void()> OnOpening;
    std::function<void()> OnClosed;
    std::function<void()> OnImpression;
    std::function<void()> OnEarnedReward;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    /// Requests an ad; the banner shows itself at its edge once one has loaded.
    virtual void Load() = 0;
    /// Takes the banner off the screen; a later Load shows it again.
    virtual void Hide() = 0;
    /// Takes it off the screen for good; no event follows.
    virtual void Destroy() = 0;
    virtual AdSize Size() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load() = 0;
    /// Presents the loaded ad full screen; nothing when it has not loaded.
    virtual void Show() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Load() = 0;
    /// Presents the loaded video; the reward is earned only by watching it to the end.
    virtual void Show() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    /// Starts the network; requests may follow at once, without waiting for `onInitialized`.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// The anchored adaptive banner size for a portrait screen `screenWidth` pixels wide.
    virtual AdSize AnchoredAdaptiveBannerSize(int screenWidth) const = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnit, AdSize size, AdEdge edge,
                                                         AdListener listener) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit, AdListener listener) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnit, AdListener listener) = 0;
};

}  // namespace Nuvra::Platform::Services
