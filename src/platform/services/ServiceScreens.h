#pragma once
// The back key goes to the outside services' own screens (sign-in, leaderboards,
// dialogs) before the game, as on a phone, where they are windows of their own:
// a screen that closes on it marks the press taken, and a screen showing now will
// take it. The game asks BackKeyTaken() before acting on the key.

namespace Nuvra::Platform {
class GameObject;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Services::ServiceUi {

/// Marks this frame's back-key press as taken by a service screen.
void TakeBackKey();
/// Escape went down in this frame and belongs to a service screen, not to the game.
bool BackKeyTaken();
/// Counts `root` as a service screen while it is active (see BackKeyTaken).
void RegisterScreen(GameObject& root);

}  // namespace Nuvra::Platform::Services::ServiceUi
