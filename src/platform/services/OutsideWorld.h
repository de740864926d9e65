#pragma once
// The outside services of this application run, and the description of the
// world that their stand-ins (backend/simulated) play where no real service can
// be reached: latency, fill and failure rates, answers (services.json).
//
// One set of services is installed per run (engine); game code reaches them
// here and finds none (null) when nothing was installed. Installing hooks their
// stop to the engine's BeforeShutdown, so no service thread outlives the objects
// it reports to.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/LoadResult.h"
#include "platform/services/GameServiceCatalogue.h"

namespace Nuvra::Platform::Services {

class AdService;
class InAppReview;
class NativeDialog;
class RemoteSettings;
class SocialPlatform;

/// How the simulated ad network behaves.
struct AdWorld {
    /// Seconds from a request to its answer, drawn uniformly in [min, max].
    float LatencyMin = 0.1f;
    float LatencyMax = 0.4f;
    /// Share of requests answered with an ad; the rest fail with "No fill".
    float FillRate = 1.0f;
    /// Share of requests that fail with a network error before any fill is decided.
    float FailureRate = 0.0f;
    /// Seconds an interstitial and a rewarded video run.
    float InterstitialLength = 3.0f;
    float RewardedLength = 5.0f;
    /// Players close a rewarded video before its end (and earn nothing).
    bool PlayersSkip = false;
    /// A shown ad closes by itself at its end, as with nobody at the screen. Always
    /// so without a window; in a window the player closes it.
    bool AutoClose = false;
    /// Events on the main thread during the frame instead of the network's own thread.
    bool EventsOnMainThread = false;
};

/// How the local game service answers.
struct GameServiceWorld {
    enum class Authentication { Succeeds, Fails, NeverAnswers };
    Authentication SignIn = Authentication::Succeeds;
    /// Seconds before a sign-in, report or query answers.
    float Latency = 0.2f;
    std::string PlayerId = "local-player";
    std::string PlayerName = "Player";
    /// The boards and achievements the service's screens name; not part of a world
    /// file (the game's registration is the same in every world): gameservice.json.
    GameServiceCatalogue Catalogue;
};

struct RemoteSettingsWorld {
    /// False: the fetch never completes.
    bool Arrives = true;
    /// Seconds of real time until it completes.
    float Delay = 0.3f;
    std::map<std::string, std::string> Values;
};

struct ServicesWorld {
    AdWorld Ads;
    GameServiceWorld GameService;
    RemoteSettingsWorld Remote;
};

/// Reads and checks a world description; the error is one line naming the file and field.
LoadResult<ServicesWorld> LoadServicesWorld(const std::filesystem::path& file);
LoadResult<ServicesWorld> LoadServicesWorldFromText(std::string_view text, const std::string& fileName);

/// The services one run talks to; any may be null.
struct InstalledServices {
    std::shared_ptr<AdService> Ads;
    std::shared_ptr<SocialPlatform> Social;
    std::shared_ptr<RemoteSettings> Remote;
    std::shared_ptr<NativeDialog> Dialog;
    std::shared_ptr<InAppReview> Review;
};

class OutsideWorld {
public:
    /// Replaces this run's services (stopping the ones installed before); install once the engine runs.
    static void Install(InstalledServices services);
    static AdService* Ads();
    static SocialPlatform* Social();
    static RemoteSettings* Remote();
    static NativeDialog* Dialog();
    static InAppReview* Review();
    /// Ends every service thread and event; afterwards no service calls back. Idempotent.
    static void Stop();
};

/// A service that runs a thread or calls back later, and must be told to stop.
class Stoppable {
public:
    virtual ~Stoppable() = default;
    virtual void Stop() = 0;
};

}  // namespace Nuvra::Platform::Services
