/*
 * Signs the player in to the game service and moves scores and achievements between it and the
 * game. Init makes this object the facade's delegate and asks for a sign-in; the answer arrives in
 * OnGameServicesAuthenticated, which on success requests the leaderboard score and reports the
 * saved best. A loaded score comes back as formatted text, is parsed to an int and goes out
 * through the manager's OnHighScoreLoadedCallback. Both answers mark the start-up as finished,
 * then have ThirdPartyManager check its launch gate again.
 */
#include "services/ThirdPartyGameServices.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "definitions/Game.h"
#include "foundation/gameservices/GameServices.h"
#include "platform/app/Log.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

namespace {

using Facade = Nuvra::ThirdParties::GameServices::GameServices;
using Nuvra::Platform::Log;

// Length of a group separator at the front of `text`, or 0: the ones the
// services format with (comma, dot, apostrophe, the spaces of the locales).
std::size_t SeparatorAt(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == ',' || text[0] == '.' || text[0] == ' ' || text[0] == '\'') return 1;
    static constexpr std::string_view wide[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
    for (std::string_view separator : wide) {
        if (text.substr(0, separator.size()) == separator) return separator.size();
    }
    return 0;
}

// A score as a service formats it: digits with group separators between them,
// an optional minus; none for text without a number or beyond a 32-bit int.
std::optional<int> ParseFormattedScore(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    bool digitBefore = false;  // a separator must stand between two digits
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // The limit is one above the largest int so that the digits of -2147483648 pass; the
            // check after the loop refuses 2147483648 without a minus. Testing after each digit
            // also keeps long input from overflowing the 64-bit value.
            if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
            digitBefore = true;
            text.remove_prefix(1);
            continue;
        }
        const std::size_t separator = SeparatorAt(text);
        // For "12,345" the value goes 1, 12, then the comma is skipped and it grows to 12345. ",5"
        // stops here, while "1,,2" and "12," stop at the check after the separator.
        if (separator == 0 || !digitBefore) return std::nullopt;
        text.remove_prefix(separator);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    // Empty text and a lone minus get here with no digit read.
    if (!digitBefore) return std::nullopt;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(value);
}

void CheckLaunchGate() {
    if (ThirdPartyManager* manager = ThirdPartyManager::Instance()) manager->CheckInitialization();
}

}  // namespace

void ThirdPartyGameServices::Init() {
    // Registered before the sign-in is asked for, so an answer given from inside Authenticate
    // already finds its delegate.
    Facade::InitGameServices(this);
    // Every launch signs out first, then asks for a fresh sign-in.
    Facade::SignOut();
    Facade::Authenticate();
}

void ThirdPartyGameServices::OnDestroy() {
    // The facade got this object's address in Init; it is withdrawn before the base class takes
    // the object down, so that a late answer is not sent to it.
    Facade::ForgetDelegate(this);
    SceneSingleton<ThirdPartyGameServices>::OnDestroy();
}

void ThirdPartyGameServices::OnGameServicesAuthenticated(bool success) {
    if (success) {
        GetScore();
        PushScoreToLeaderboard();
    }
    // A failed sign-in ends the start-up too; the player can sign in later from the menu.
    _isInitializated = true;
    // The flag has to be set before this call, since the gate reads it through IsInitializated.
    CheckLaunchGate();
}

void ThirdPartyGameServices::GetScore() { Facade::GetScore(Game::GameServices().LeaderboardHash()); }

void ThirdPartyGameServices::OnScoreLoaded(const std::string& score) {
    if (const std::optional<int> value = ParseFormattedScore(score)) {
        // Raised before the gate is checked, so listeners have the score before this call can
        // announce the services as loaded.
        ThirdPartyManager::OnHighScoreLoadedCallback.Raise(*value);
    } else {
        Log::Warning("ThirdPartyGameServices: the leaderboard score \"" + score + "\" is not a number; ignored");
    }
    _isInitializated = true;
    CheckLaunchGate();
}

void ThirdPartyGameServices::PushScoreToLeaderboard() {
    // Runs after a sign-in and whenever ScoreManager raises OnHighScoreChange; the score is read
    // from the save at that moment, not passed in.
    const SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) {
        Log::Error("ThirdPartyGameServices: no SaveDataManager; the best score is not reported");
        return;
    }
    Facade::ReportScore(Game::GameServices().LeaderboardHash(), save->HighestScore());
}

void ThirdPartyGameServices::UnlockScoreAchievemnt(int index) {
    const std::vector<std::string>& hashes = Game::GameServices().AchievementsHashes();
    if (index < 0 || static_cast<std::size_t>(index) >= hashes.size()) {
        Log::Error("ThirdPartyGameServices: no score achievement " + std::to_string(index) + " among " +
                   std::to_string(hashes.size()));
        return;
    }
    Facade::UnlockAchievement(hashes[static_cast<std::size_t>(index)]);
}

void ThirdPartyGameServices::UnlockAllCharactersAchievement() {
    const std::vector<std::string>& hashes = Game::GameServices().AchievementsHashes();
    if (hashes.size() < 5) {
        Log::Error("ThirdPartyGameServices: the achievement list has " + std::to_string(hashes.size()) +
                   " entries; the all-heroes one is the fifth");
        return;
    }
    Facade::UnlockAchievement(hashes[4]);
}

void ThirdPartyGameServices::ShowLeaderboardUI() {
    // Without a sign-in this only starts one: the screen does not open by itself when the answer
    // comes, so the player has to ask again.
    if (Facade::IsAuthenticated()) {
        Facade::ShowLeaderboardUI(Game::GameServices().LeaderboardHash());
    } else {
        Facade::Authenticate();
    }
}

void ThirdPartyGameServices::ShowAchievementsUI() {
    if (Facade::IsAuthenticated()) {
        Facade::ShowAchievementsUI();
    } else {
        Facade::Authenticate();
    }
}

bool ThirdPartyGameServices::IsAuthenticated() const { return Facade::IsAuthenticated(); }

}  // namespace Nuvra::Games::Rolvex
