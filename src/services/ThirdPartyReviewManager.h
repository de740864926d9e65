#pragma once
// Asks the store's review service for its in-app review flow. One flow at a
// time: a new request abandons the one under way, whose late answers and
// error action are then dropped. Any error of the service is one error line
// and the caller's error action (the rate-us screen opens the store page).
//
// Made on first use, on an object of its own that survives scene loads, and
// lives with it for the rest of the run.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tasks/Coroutine.h"

namespace Nuvra::Platform::Services {
enum class ReviewErrorCode;
}

namespace Nuvra::Games::Rolvex {

class ThirdPartyReviewManager : public Nuvra::Platform::Behaviour {
public:
    /// The one manager, made on the object "ReviewManager" when there is none (or it was destroyed).
    static ThirdPartyReviewManager* Instance();

    /// Starts a review flow, abandoning the one under way; `onErrorAction` (may be empty) runs if it fails.
    void RequestReviewFlow(std::function<void()> onErrorAction);

    /// A flow is under way.
    bool FlowRunning() const { return static_cast<bool>(requestFlowCoroutine); }

private:
    Nuvra::Platform::Coroutine RequestReviewFlowCoroutine(unsigned flow);
    /// One error line, then the error action of the flow that failed.
    void FlowFailed(unsigned flow, Nuvra::Platform::Services::ReviewErrorCode error);

    static inline Nuvra::Platform::WeakRef<ThirdPartyReviewManager> _instance;
    Nuvra::Platform::CoroutineHandle requestFlowCoroutine;
    std::function<void()> onErrorAction;
    unsigned _flows = 0;  // flows started; the newest one is the one under way
};

}  // namespace Nuvra::Games::Rolvex
