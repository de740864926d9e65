/*
 * Builds one set of services from a world description and a few options, and hands it back without
 * installing it.
 */
#include "platform/backend/simulated/SimulatedWorld.h"

#include <memory>

#include "platform/backend/simulated/DesktopInAppReview.h"
#include "platform/backend/simulated/LocalGameService.h"
#include "platform/backend/simulated/ModalDialog.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/backend/simulated/SimulatedRemoteSettings.h"

namespace Nuvra::Platform::Services {

InstalledServices MakeSimulatedWorld(const ServicesWorld& world, const SimulatedWorldOptions& options) {
    InstalledServices services;
    // A copy, because the world is const; the option can only switch main-thread events on, so a
    // world that already asks for them keeps them.
    AdWorld ads = world.Ads;
    if (options.AdEventsOnMainThread) ads.EventsOnMainThread = true;
    services.Ads = std::make_shared<SimulatedAdNetwork>(ads, options.Seed, options.PlayerAtScreen, options.RealClock);
    services.Social = std::make_shared<LocalGameService>(world.GameService, options.DataFolder);
    // Its constructor starts the fetch's delay, so the engine must be running by now.
    services.Remote = std::make_shared<SimulatedRemoteSettings>(world.Remote);
    services.Dialog = std::make_shared<ModalDialog>();
    services.Review = std::make_shared<DesktopInAppReview>();
    return services;
}

}  // namespace Nuvra::Platform::Services
