/*
 * Chooses the ad and game-service identifiers that fit a platform. The overloads without a
 * parameter pass the running platform to the ones that take it, so each choice lives in one
 * switch. The results are references into the record and stay valid only as long as it does.
 */
#include "definitions/GameDefinitions.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Application;

const AdmobDef& AdsDef::Admob() const { return Admob(Application::Platform()); }

const AdmobDef& AdsDef::Admob(RuntimePlatform platform) const {
    switch (platform) {
        case RuntimePlatform::Android: return AdmobAndroid;
        case RuntimePlatform::IPhonePlayer: return AdmobIOS;
        // Leaves the switch for the default return below, which also catches a value outside the
        // enumerators. Without a default label, a compiler can warn when a new platform is not
        // handled.
        case RuntimePlatform::Other: break;
    }
    return AdmobDefault;
}

const std::string& GameServicesDef::LeaderboardHash() const { return LeaderboardHash(Application::Platform()); }

const std::string& GameServicesDef::LeaderboardHash(RuntimePlatform platform) const {
    switch (platform) {
        case RuntimePlatform::Android: return AndroidLeaderboardHash;
        case RuntimePlatform::IPhonePlayer: return IOSLeaderboardHash;
        case RuntimePlatform::Other: break;
    }
    return DefaultLeaderboardHash;
}

const std::vector<std::string>& GameServicesDef::AchievementsHashes() const {
    return AchievementsHashes(Application::Platform());
}

const std::vector<std::string>& GameServicesDef::AchievementsHashes(RuntimePlatform platform) const {
    switch (platform) {
        case RuntimePlatform::Android: return AndroidAchievementsHashes;
        case RuntimePlatform::IPhonePlayer: return IOSAchievementsHashes;
        case RuntimePlatform::Other: break;
    }
    return DefaultAchievementsHashes;
}

}  // namespace Nuvra::Games::Rolvex
