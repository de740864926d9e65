#pragma once
// The local game service's own screens, drawn as a phone's game service draws
// them: over the dimmed game, an opaque sheet of fixed width (the whole height
// of a phone held upright, a column in the middle of a landscape window) with a
// bar holding a back button, the screen's name and a line under it, and the
// list below: a leaderboard in columns of rank, player and score, or every
// achievement with its name, goal, progress and unlock date. Closed by the back
// button, the back key (Escape) or a tap beside the sheet. One at a time:
// showing another replaces it. The back key that closes it is not the game's
// (ServiceUi::BackKeyTaken), so it does not also open the exit question.
//
// Objects (for tests and the renderer): "GameServiceOverlay" (canvas) with
// "Backdrop", and "Panel" holding "Bar" ("Close", "Title", "Subtitle") and
// "List": "Columns" and rows "Row 0".. ("Rank", "Player", "Score", and
// "Highlight" on the player's own), or sections "Board 0".. each with its
// "Name", "Columns" and rows, or items "Item 0".. ("Badge", "Name", "Goal" and either
// "Unlocked" or "Bar" with "Fill" and "Percent"), or a "Note" when there is
// nothing to list; "More" when more were left out than fit.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Nuvra::Platform {
class GameObject;
}

namespace Nuvra::Platform::Services {

class GameServiceOverlay {
public:
    /// One line of a leaderboard; a gap stands for the ranks left out between two rows.
    struct Row {
        std::string Rank;
        std::string Player;
        std::string Score;
        /// The local player's own row.
        bool Own = false;
        bool Gap = false;
    };
    struct Board {
        std::string Name;
        std::vector<Row> Rows;
        /// Shown instead of rows when there are none.
        std::string Note;
    };
    struct Achievement {
        std::string Name;
        std::string Goal;
        /// Percent, 0..100.
        double Progress = 0.0;
        /// As shown ("31 Jan 2026"); empty while locked.
        std::string UnlockedOn;
    };

    /// What fits the sheet at the reference height; beyond it a "More" line says how many were left out.
    static constexpr std::size_t MaxRows = 12;
    static constexpr std::size_t MaxAchievements = 7;

    GameServiceOverlay() = default;
    ~GameServiceOverlay();
    GameServiceOverlay(const GameServiceOverlay&) = delete;
    GameServiceOverlay& operator=(const GameServiceOverlay&) = delete;

    /// One board, titled with its name.
    void ShowLeaderboard(const Board& board);
    /// Every board under `title`, each with its name and its first rows.
    void ShowLeaderboards(const std::string& title, const std::vector<Board>& boards);
    void ShowAchievements(const std::string& title, const std::vector<Achievement>& achievements);
    /// A screen with nothing to list, saying why.
    void ShowMessage(const std::string& title, const std::string& message);
    void Close();
    bool IsShowing() const;
    /// The canvas object while showing, else null.
    GameObject* Root() const;

private:
    /// The canvas, backdrop, sheet and bar; returns the list's area.
    GameObject& Open(const std::string& title, const std::string& subtitle);

    WeakRef<GameObject> root_;
};

}  // namespace Nuvra::Platform::Services
