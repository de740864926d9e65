/*
 * Settles who owns an Escape press from two signs held in one shared state: a frame stamp left by
 * TakeBackKey(), and a list of registered roots searched for an active one.
 */
#include "platform/services/ServiceScreens.h"

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Nuvra::Platform::Services::ServiceUi {

namespace {
struct BackKeyState {
    std::uint64_t takenInFrame = 0;  // 0: never (frames count from 1)
    std::vector<WeakRef<GameObject>> screens;
};
BackKeyState& BackKey() { return RunState<BackKeyState>(); }
}  // namespace

void TakeBackKey() { BackKey().takenInFrame = Time::FrameCount(); }

bool BackKeyTaken() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return false;
    BackKeyState& state = BackKey();
    // A screen that closed earlier in this frame may no longer be active, so the loop below would
    // miss it; the stamp still claims the press.
    if (state.takenInFrame == Time::FrameCount()) return true;
    for (const WeakRef<GameObject>& screen : state.screens) {
        const GameObject* root = screen.Get();
        if (root != nullptr && !root->IsDestroyed() && root->ActiveSelf()) return true;
    }
    return false;
}

void RegisterScreen(GameObject& root) {
    BackKeyState& state = BackKey();
    // Entries whose object is gone are dropped at each registration, which keeps the list from
    // growing as screens come and go.
    std::erase_if(state.screens, [](const WeakRef<GameObject>& screen) { return screen.Get() == nullptr; });
    state.screens.emplace_back(&root);
}

}  // namespace Nuvra::Platform::Services::ServiceUi
