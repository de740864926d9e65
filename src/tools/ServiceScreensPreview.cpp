#include "tools/ServiceScreensPreview.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/backend/simulated/GameServiceOverlay.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/OutsideWorld.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

namespace Services = Nuvra::Platform::Services;
using Nuvra::Platform::GameObject;
using Overlay = Services::GameServiceOverlay;

namespace {

// Holds the service screen for as long as the scene shows it.
class OverlayHolder final : public Nuvra::Platform::Behaviour {
public:
    Overlay overlay;
};

// Rivals of every length of name, the longest past what the column holds.
Overlay::Board SampleBoard(const Services::GameServiceCatalogue& catalogue) {
    Overlay::Board board;
    board.Name = catalogue.Leaderboards.empty() ? "Best Score" : catalogue.Leaderboards.front().Name;
    const char* names[] = {"Kenji Watanabe", "Ana",   "Maximilian Oberhofer-Strauss", "L\u00e9a Fontaine",
                           "Oluwaseun",      "Priya", "WWWWWWWWWWWWWWWWWWWW",         "Sof\u00eda Guti\u00e9rrez",
                           "Mateo",          "Aiyana"};
    const char* scores[] = {"1,048,210", "96,540", "48,200", "31,075", "12,480",
                            "9,900",     "7,315",  "5,020",  "4,410",  "3,990"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        board.Rows.push_back({std::to_string(i + 1), names[i], scores[i]});
    }
    board.Rows.push_back({{}, {}, {}, false, true});
    board.Rows.push_back({"57", "Player", "2,340", true});
    return board;
}

// The first two reached on one day, the others still ahead.
std::vector<Overlay::Achievement> SampleAchievements(const Services::GameServiceCatalogue& catalogue) {
    std::vector<Overlay::Achievement> list;
    for (std::size_t i = 0; i < catalogue.Achievements.size(); ++i) {
        const Services::RegisteredAchievement& registered = catalogue.Achievements[i];
        const bool unlocked = i < 2;
        list.push_back({registered.Name, registered.Goal, unlocked ? 100.0 : 0.0, unlocked ? "12 Mar 2026" : ""});
    }
    return list;
}

}  // namespace

const std::vector<std::string_view>& ServiceScreenNames() {
    static const std::vector<std::string_view> names = {"ExitDialog", "Leaderboard", "Leaderboards", "Achievements"};
    return names;
}

bool BuildServiceScreenPreview(std::string_view name, const Services::GameServiceCatalogue& catalogue) {
    const auto& names = ServiceScreenNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    // A dark scene, as the game is dimmed behind the phone's screens.
    GameObject::Create("Camera")->AddComponent<Nuvra::Platform::Camera>()->SetClearColor({0.16f, 0.2f, 0.3f, 1.0f});
    if (name == "ExitDialog") {
        if (Services::NativeDialog* dialog = Services::OutsideWorld::Dialog()) {
            ThirdPartyManager::AskToExit(*dialog, [](bool) {});
        }
        return true;
    }
    Overlay& overlay = GameObject::Create("ServiceScreen")->AddComponent<OverlayHolder>()->overlay;
    if (name == "Leaderboard") {
        overlay.ShowLeaderboard(SampleBoard(catalogue));
    } else if (name == "Leaderboards") {
        // The screen of every board shows the first three and the player's own.
        Overlay::Board board = SampleBoard(catalogue);
        board.Rows.erase(board.Rows.begin() + 3, board.Rows.end() - 2);
        overlay.ShowLeaderboards("Leaderboards", {board});
    } else {
        overlay.ShowAchievements("Achievements", SampleAchievements(catalogue));
    }
    return true;
}

}  // namespace Nuvra::Games::Rolvex
