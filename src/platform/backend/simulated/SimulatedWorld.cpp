#include "platform/services/SimulatedWorld.h"

#include <memory>

#include "platform/services/DesktopInAppReview.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ModalDialog.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedRemoteSettings.h"

namespace Nuvra::Platform::Services {

InstalledServices MakeSimulatedWorld(const ServicesWorld& world, const SimulatedWorldOptions& options) {
    InstalledServices services;
    AdWorld ads = world.Ads;
    if (options.AdEventsOnMainThread) ads.EventsOnMainThread = true;
    services.Ads = std::make_shared<SimulatedAdNetwork>(ads, options.Seed, options.PlayerAtScreen, options.RealClock);
    services.Social = std::make_shared<LocalGameService>(world.GameService, options.DataFolder);
    services.Remote = std::make_shared<SimulatedRemoteSettings>(world.Remote);
    services.Dialog = std::make_shared<ModalDialog>();
    services.Review = std::make_shared<DesktopInAppReview>();
    return services;
}

}  // namespace Nuvra::Platform::Services
