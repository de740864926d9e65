/*
 * Forwards game-service requests to the social platform installed for the run and brings its
 * answers back to one delegate. Requests fetch the platform through Service and do nothing when it
 * gives null, except that sign-in still answers with a failure. Callbacks capture the shared slot,
 * not this object, and look up the delegate only when the answer comes. Init fills that slot and
 * ForgetDelegate empties it. Android and iOS build different score queries but share
 * LoadPlayersScore to pick out the player's rows.
 */
#include "foundation/gameservices/GameServicesObjectMobile.h"

#include <atomic>
#include <string>
#include <vector>

#include "foundation/gameservices/GameServicesObjectAndroid.h"
#include "foundation/gameservices/GameServicesObjectIOS.h"
#include "platform/app/Log.h"
#include "platform/core/Dispatcher.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/SocialPlatform.h"

namespace Nuvra::ThirdParties::GameServices {

namespace Services = Nuvra::Platform::Services;
using Nuvra::Platform::Log;

// The slot exists from construction on, so the other methods use slot_ without a null check, even
// before Init.
GameServicesObjectMobile::GameServicesObjectMobile() : slot_(std::make_shared<DelegateSlot>()) {}

Services::SocialPlatform* GameServicesObjectMobile::Service(const char* forWhat) {
    Services::SocialPlatform* service = Services::OutsideWorld::Social();
    // Said once: the calls come at every new best and must not build a message each time.
    static std::atomic<bool> saidNoService{false};
    // exchange returns the previous value, so only one caller sees false and logs, even if two
    // threads arrive together. The flag is shared by all requests: if sign-in comes first, the
    // message names sign-in and a later score report is skipped silently.
    if (service == nullptr && !saidNoService.exchange(true)) {
        Log::Warning(std::string("Game services: no game service installed; ") + forWhat +
                     " and every later call skipped");
    }
    return service;
}

void GameServicesObjectMobile::LoadPlayersScore(Services::SocialPlatform& service, const std::string& leaderboardID,
                                                const Services::ScoreQuery& query,
                                                const std::shared_ptr<DelegateSlot>& slot, PlayersRows rows) {
    // The service outlives its answers: they go with it.
    Services::SocialPlatform* from = &service;
    from->LoadScores(leaderboardID, query,
                     [slot, from, rows](bool success, const std::vector<Services::LeaderboardScore>& scores) {
                         if (!success) {
                             Log::Warning("Game services: the leaderboard score query failed");
                             return;
                         }
                         // Read when the answer arrives, not when the query is sent, so rows are
                         // matched against the user known at that moment.
                         const std::string player = from->LocalUserId();
                         bool found = false;
                         for (const auto& score : scores) {
                             // With no known player nothing may match; without the empty test, a
                             // row whose UserId is also empty would pass as the player's.
                             if (player.empty() || score.UserId != player) continue;
                             ReportLoaded(slot, score.FormattedValue);
                             found = true;
                             // For rows of users B, A, A and player A, First reports the second
                             // row and stops, while Every reports the second and third.
                             if (rows == PlayersRows::First) return;
                         }
                         if (!found) Log::Info("Game services: the leaderboard holds no score of the player");
                     });
}

void GameServicesObjectMobile::ReportLoaded(const std::shared_ptr<DelegateSlot>& slot, const std::string& formatted) {
    // Tested for each row, because a delegate may be forgotten inside OnScoreLoaded while further
    // rows are still to come.
    if (slot->gameServicesDelegate != nullptr) slot->gameServicesDelegate->OnScoreLoaded(formatted);
}

void GameServicesObjectMobile::Init(GameServicesDelegate* delegateObject) {
    slot_->gameServicesDelegate = delegateObject;
}

void GameServicesObjectMobile::Authenticate() {
    // A local copy for the lambda to capture: naming slot_ there would capture this, which may be
    // gone when the answer comes.
    std::shared_ptr<DelegateSlot> slot = slot_;
    auto answer = [slot](bool success) {
        if (slot->gameServicesDelegate != nullptr) slot->gameServicesDelegate->OnGameServicesAuthenticated(success);
    };
    if (Services::SocialPlatform* service = Service("sign-in")) {
        service->Authenticate(answer);
    } else {
        // Every sign-in is answered once, as a service would: later, and failed.
        Nuvra::Platform::MainThreadDispatcher::Enqueue([answer] { answer(false); });
    }
}

void GameServicesObjectMobile::ShowAchievementsUI() {
    if (Services::SocialPlatform* service = Service("achievements screen")) service->ShowAchievementsUI();
}

void GameServicesObjectMobile::ShowAllLeaderboardsUI() {
    if (Services::SocialPlatform* service = Service("leaderboards screen")) service->ShowLeaderboardUI();
}

void GameServicesObjectMobile::ShowLeaderboardUI(const std::string& /*leaderboardID*/) { ShowAllLeaderboardsUI(); }

void GameServicesObjectMobile::UnlockAchievement(const std::string& achievementID) {
    if (Services::SocialPlatform* service = Service("achievement report")) {
        service->ReportProgress(achievementID, 100.0, [](bool) {});
    }
}

void GameServicesObjectMobile::ReportScore(const std::string& leaderboardID, int score) {
    if (Services::SocialPlatform* service = Service("score report")) {
        service->ReportScore(static_cast<std::int64_t>(score), leaderboardID, [](bool) {});
    }
}

bool GameServicesObjectMobile::IsAuthenticated() {
    // Asks OutsideWorld directly instead of through Service, so checking the state neither logs
    // nor uses up the single warning.
    Services::SocialPlatform* service = Services::OutsideWorld::Social();
    return service != nullptr && service->Authenticated();
}

void GameServicesObjectMobile::ForgetDelegate(GameServicesDelegate* delegateObject) {
    // Compared first, so an old delegate that leaves late cannot unhook a newer one set by Init.
    if (slot_->gameServicesDelegate == delegateObject) slot_->gameServicesDelegate = nullptr;
}

// --- Android ---------------------------------------------------------------

void GameServicesObjectAndroid::Init(GameServicesDelegate* delegateObject) {
    // Stored before the service is looked up, so the delegate is kept even without one and
    // Authenticate can still deliver its failure.
    GameServicesObjectMobile::Init(delegateObject);
    if (Services::SocialPlatform* service = Service("activation")) service->Activate();
}

void GameServicesObjectAndroid::SignOut() {
    if (Services::SocialPlatform* service = Service("sign-out")) service->SignOut();
}

void GameServicesObjectAndroid::ShowLeaderboardUI(const std::string& leaderboardID) {
    if (Services::SocialPlatform* service = Service("leaderboard screen")) service->ShowLeaderboardUI(leaderboardID);
}

void GameServicesObjectAndroid::GetScore(const std::string& leaderboardID) {
    Services::SocialPlatform* service = Service("score query");
    // Unlike sign-in, a score query without a service gets no answer at all.
    if (service == nullptr) return;
    Services::ScoreQuery query;
    query.From = Services::ScoreQuery::Start::PlayerCentered;
    query.RowCount = 1;
    query.Players = Services::ScoreQuery::Collection::Public;
    query.TimeSpan = Services::ScoreQuery::Span::AllTime;
    // The centred row is the player's own, if the player has a score at all.
    LoadPlayersScore(*service, leaderboardID, query, slot_, PlayersRows::First);
}

// --- iOS -------------------------------------------------------------------

void GameServicesObjectIOS::ShowLeaderboardUI(const std::string& /*leaderboardID*/) { ShowAllLeaderboardsUI(); }

void GameServicesObjectIOS::GetScore(const std::string& leaderboardID) {
    Services::SocialPlatform* service = Service("score query");
    if (service == nullptr) return;
    // With Every, one request can call OnScoreLoaded several times.
    LoadPlayersScore(*service, leaderboardID, Services::ScoreQuery{}, slot_, PlayersRows::Every);
}

}  // namespace Nuvra::ThirdParties::GameServices
