#pragma once
// What the simulated ad network draws, with the engine's UI toolkit: a
// full-screen ad (a moving picture, the time left, a close button) over
// everything else, and a banner strip at a screen edge. Main thread only.
// They only look and count time; what a close or an end means is decided by
// the network.

#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdService.h"
#include "platform/ui/RectTransform.h"

namespace Nuvra::Platform {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Services {

/// Canvases of the ads draw over the game's own.
inline constexpr int AdBannerSortOrder = 30000;
inline constexpr int AdOverlaySortOrder = 31000;

class FullScreenAdView final : public Behaviour {
public:
    struct Settings {
        bool rewarded = false;
        /// Seconds the ad runs.
        float length = 3.0f;
        /// Seconds before the close button works.
        float closeDelay = 0.0f;
    };

    /// Builds the ad's canvas tree (a root object that survives scene loads), started at real time `now`.
    static FullScreenAdView* Create(const Settings& settings, double now);
    /// Shows a removed view again as a new ad: the network keeps one, so an ad on
    /// screen costs no objects once the first has been made.
    void Restart(const Settings& settings, double now);

    /// Moves the picture and updates the time left and the close button to real time `now`.
    void Tick(double now);
    /// The reward is earned: the time-left line says so.
    void ShowRewardEarned();
    /// Takes the whole tree off the screen, kept for Restart.
    void Remove();
    /// Destroys the tree (at the end of the frame).
    void Discard();

    /// Seconds since it appeared, as of the last Tick.
    double Elapsed() const { return elapsed_; }
    const Settings& GetSettings() const { return settings_; }
    /// The player pressed and released the close button while it worked; cleared by the read.
    bool TakeCloseClick();

    const Text& TimeLeftText() const { return *timeLeft_; }
    const Button& CloseButton() const { return *close_; }
    /// Where the close button is, in screen pixels (y up).
    UiRect CloseButtonRect() const;

private:
    void OnCloseClicked();
    void SyncScreen();

    Settings settings_;
    double start_ = 0.0;
    double elapsed_ = 0.0;
    int shownSeconds_ = -1;  // the whole seconds the time-left line shows now
    std::string timeLine_ = std::string(32, '\0');  // its text, built in place
    bool rewardEarned_ = false;
    bool closeClicked_ = false;
    Canvas* canvas_ = nullptr;
    Text* title_ = nullptr;
    Text* timeLeft_ = nullptr;
    Button* close_ = nullptr;
    Image* shapes_[3] = {nullptr, nullptr, nullptr};
};

class BannerStripView final : public Behaviour {
public:
    /// A strip of `size` pixels (a width of 0 spans the screen) at `edge`.
    static BannerStripView* Create(AdSize size, AdEdge edge, const std::string& adUnit);
    /// Whether it was made for this banner, so a removed strip can show it again.
    bool Fits(AdSize size, AdEdge edge, const std::string& adUnit) const;
    /// Shows a removed strip again.
    void Restore();
    /// Follows the screen's size.
    void Tick();
    /// Takes it off the screen, kept for Restore.
    void Remove();
    /// Destroys it (at the end of the frame).
    void Discard();
    /// The strip in screen pixels (y up).
    UiRect StripRect() const;

private:
    Canvas* canvas_ = nullptr;
    RectTransform* strip_ = nullptr;
    AdSize size_;
    AdEdge edge_ = AdEdge::Bottom;
    std::string adUnit_;
};

}  // namespace Nuvra::Platform::Services
