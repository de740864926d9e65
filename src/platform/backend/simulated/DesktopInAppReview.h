#pragma once
// The review flow of a desktop without the store: every request and launch is
// answered NotAvailable, on the main thread in a later frame, so the game
// takes its fallback (the store page) as on a phone without the service.

#include "platform/backend/simulated/DeferredCalls.h"
#include "platform/services/InAppReview.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform::Services {

class DesktopInAppReview final : public InAppReview, public Stoppable {
public:
    explicit DesktopInAppReview(DeferredCalls::Clock clock = {});

    void RequestReviewFlow(std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> done) override;
    /// Answers still pending are dropped.
    void Stop() override;

private:
    DeferredCalls later_;
};

}  // namespace Nuvra::Platform::Services
