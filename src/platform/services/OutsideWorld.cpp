/*
 * Keeps one set of services per run and hands them out as plain pointers. They are stopped at
 * three points: when another set is installed, before the engine shuts down, and when the run's
 * state is destroyed. Stopping does not clear the pointers, so a service can be told to stop more
 * than once.
 */
#include "platform/services/OutsideWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/services/AdService.h"
#include "platform/services/InAppReview.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SocialPlatform.h"

namespace Nuvra::Platform::Services {

namespace {
// Stops what it holds when the run ends, whatever the order of teardown.
struct Installed {
    InstalledServices services;
    // Runs before `services` is destroyed, so this holder still owns each service while stopping
    // it.
    ~Installed() { StopAll(services); }
    static void StopAll(InstalledServices& s) {
        StopIf(s.Ads.get());
        StopIf(s.Social.get());
        StopIf(s.Remote.get());
        StopIf(s.Dialog.get());
        StopIf(s.Review.get());
    }
    template <typename T>
    static void StopIf(T* service) {
        // The cast gives null both for an empty slot and for a service that isn't Stoppable, so
        // either is skipped.
        if (auto* stoppable = dynamic_cast<Stoppable*>(service)) stoppable->Stop();
    }
};
Installed& Current() { return RunState<Installed>(); }
}  // namespace

void OutsideWorld::Install(InstalledServices services) {
    // Must precede the assignment, which drops this holder's references to the old services.
    Installed::StopAll(Current().services);
    Current().services = std::move(services);
    // Stopped before any object goes at shutdown; once, however often a run installs.
    if (Engine* engine = Engine::Current()) {
        const Event<>::Handler stop = Event<>::Handler::Bind<&OutsideWorld::Stop>();
        // Removing the handler first keeps a single subscription after repeated installs.
        engine->BeforeShutdown().Unsubscribe(stop);
        engine->BeforeShutdown().Subscribe(stop);
    }
}

AdService* OutsideWorld::Ads() { return Current().services.Ads.get(); }
SocialPlatform* OutsideWorld::Social() { return Current().services.Social.get(); }
RemoteSettings* OutsideWorld::Remote() { return Current().services.Remote.get(); }
NativeDialog* OutsideWorld::Dialog() { return Current().services.Dialog.get(); }
InAppReview* OutsideWorld::Review() { return Current().services.Review.get(); }

void OutsideWorld::Stop() { Installed::StopAll(Current().services); }

}  // namespace Nuvra::Platform::Services
