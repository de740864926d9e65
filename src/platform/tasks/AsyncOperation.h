#pragma once
// An operation that completes later (scene loads, service calls); frame tasks
// can wait for it with co_await.

#include <memory>

#include "platform/events/Event.h"

namespace Nuvra::Platform {

class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }
    void SetProgress(float progress) { progress_ = progress; }
    /// Marks the operation done and raises Completed once.
    void Complete() {
        if (done_) return;
        done_ = true;
        Completed.Raise();
    }
    Event<> Completed;

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Nuvra::Platform
