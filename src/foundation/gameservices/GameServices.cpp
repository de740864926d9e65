/*
 * Passes static game service calls on to one platform object, chosen when InitGameServices first
 * runs. A call goes through two steps: the static method looks up the run's instance, and a
 * private method forwards to the platform object, each dropping the call if its pointer is null.
 * The instance lives in per-run state, so InitGameServices has to come before any call that should
 * have an effect.
 */
#include "foundation/gameservices/GameServices.h"

#include "foundation/gameservices/GameServicesObjectAndroid.h"
#include "foundation/gameservices/GameServicesObjectEditor.h"
#include "foundation/gameservices/GameServicesObjectIOS.h"
#include "platform/app/Application.h"
#include "platform/core/RunState.h"

namespace Nuvra::ThirdParties::GameServices {

namespace {
// The facade of this application run; it goes with the engine. Main thread only.
struct Holder {
    std::unique_ptr<GameServices> instance;
};
Holder& Current() { return Nuvra::Platform::RunState<Holder>(); }
}  // namespace

// Only looks the instance up and never creates it, so the result must be tested for null.
GameServices* GameServices::Instance() { return Current().instance.get(); }

// The first call wins: a later one returns early and its delegate is ignored, even if it differs
// from the first.
void GameServices::InitGameServices(GameServicesDelegate* delegateObject) {
    Holder& holder = Current();
    if (holder.instance) return;
    // Stored before Init runs, so a delegate called back during Init can already use the static
    // methods.
    holder.instance = std::make_unique<GameServices>();
    holder.instance->Init(delegateObject);
}

void GameServices::Init(GameServicesDelegate* delegateObject) {
    if (gameServices) return;
    gameServices = GameServicesFactory::InitGameServicesObject();
    // The member is set before this call for the same reason: requests made from inside it reach
    // the platform object.
    if (gameServices) gameServices->Init(delegateObject);
}

void GameServices::Authenticate() {
    if (GameServices* instance = Instance()) instance->AuthenticateGameServices();
}
void GameServices::SignOut() {
    if (GameServices* instance = Instance()) instance->SignOutGameServices();
}
void GameServices::ShowAchievementsUI() {
    if (GameServices* instance = Instance()) instance->ShowAchievementsUIGameServices();
}
void GameServices::ShowAllLeaderboardsUI() {
    if (GameServices* instance = Instance()) instance->ShowAllLeaderboardsUIGameServices();
}
void GameServices::ShowLeaderboardUI(const std::string& leaderboardID) {
    if (GameServices* instance = Instance()) instance->ShowLeaderboardUIGameServices(leaderboardID);
}
void GameServices::UnlockAchievement(const std::string& achievementID) {
    if (GameServices* instance = Instance()) instance->UnlockAchievementGameServices(achievementID);
}
void GameServices::ReportScore(const std::string& leaderboardID, int score) {
    if (GameServices* instance = Instance()) instance->ReportScoreGameServices(leaderboardID, score);
}
void GameServices::GetScore(const std::string& leaderboardID) {
    if (GameServices* instance = Instance()) instance->GetScoreGameServices(leaderboardID);
}
// False can mean not initialised as well as not signed in; the two cases look the same to the
// caller.
bool GameServices::IsAuthenticated() {
    GameServices* instance = Instance();
    return instance != nullptr && instance->IsAuthenticatedGameServices();
}
// Goes straight to the platform object, without a private forwarder. Call it before the delegate
// is destroyed, because the platform object was given a raw pointer and does not own it.
void GameServices::ForgetDelegate(GameServicesDelegate* delegateObject) {
    GameServices* instance = Instance();
    if (instance != nullptr && instance->gameServices) instance->gameServices->ForgetDelegate(delegateObject);
}

// In this and the forwarders below, gameServices is null only until Init has the factory's result.
void GameServices::AuthenticateGameServices() {
    if (gameServices) gameServices->Authenticate();
}
void GameServices::SignOutGameServices() {
    if (gameServices) gameServices->SignOut();
}
void GameServices::ShowAchievementsUIGameServices() {
    if (gameServices) gameServices->ShowAchievementsUI();
}
void GameServices::ShowAllLeaderboardsUIGameServices() {
    if (gameServices) gameServices->ShowAllLeaderboardsUI();
}
void GameServices::ShowLeaderboardUIGameServices(const std::string& leaderboardID) {
    if (gameServices) gameServices->ShowLeaderboardUI(leaderboardID);
}
void GameServices::UnlockAchievementGameServices(const std::string& achievementID) {
    if (gameServices) gameServices->UnlockAchievement(achievementID);
}
void GameServices::ReportScoreGameServices(const std::string& leaderboardID, int score) {
    if (gameServices) gameServices->ReportScore(leaderboardID, score);
}
void GameServices::GetScoreGameServices(const std::string& leaderboardID) {
    if (gameServices) gameServices->GetScore(leaderboardID);
}
bool GameServices::IsAuthenticatedGameServices() { return gameServices && gameServices->IsAuthenticated(); }

// Asks for the platform on each call and keeps nothing; the caller owns the new object, which
// still needs its Init.
std::unique_ptr<GameServicesObject> GameServicesFactory::InitGameServicesObject() {
    using Nuvra::Platform::RuntimePlatform;
    switch (Nuvra::Platform::Application::Platform()) {
        case RuntimePlatform::Android: return std::make_unique<GameServicesObjectAndroid>();
        case RuntimePlatform::IPhonePlayer: return std::make_unique<GameServicesObjectIOS>();
        // Leaves the switch for the editor object below, which also serves any value without a
        // case, so the result is never null.
        case RuntimePlatform::Other: break;
    }
    return std::make_unique<GameServicesObjectEditor>();
}

}  // namespace Nuvra::ThirdParties::GameServices
