#pragma once
// The local game service's own screen: a full-screen panel over the game
// listing lines (leaderboard rows, achievements), closed by its close button,
// the back key (Escape) or a tap outside the panel. One at a time: showing
// again replaces the lines. The back key that closes it is not the game's
// (ServiceUi::BackKeyTaken), so it does not also open the exit question.
//
// Objects (for tests and the renderer): "GameServiceOverlay" (canvas) with
// "Backdrop", and "Panel" holding "Title", "Line 0".. and "Close".

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Nuvra::Platform {
class GameObject;
}

namespace Nuvra::Platform::Services {

class GameServiceOverlay {
public:
    struct Line {
        std::string Text;
        /// The local player's own row, drawn in the highlight colour.
        bool Highlighted = false;
    };

    /// Lines beyond this end in a "... and N more" line.
    static constexpr std::size_t MaxLines = 18;

    GameServiceOverlay() = default;
    ~GameServiceOverlay();
    GameServiceOverlay(const GameServiceOverlay&) = delete;
    GameServiceOverlay& operator=(const GameServiceOverlay&) = delete;

    void Show(const std::string& title, const std::vector<Line>& lines);
    void Close();
    bool IsShowing() const;
    /// The canvas object while showing, else null.
    GameObject* Root() const;

private:
    WeakRef<GameObject> root_;
};

}  // namespace Nuvra::Platform::Services
