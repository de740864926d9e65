#include "platform/backend/simulated/DesktopInAppReview.h"

#include <utility>

namespace Nuvra::Platform::Services {

DesktopInAppReview::DesktopInAppReview(DeferredCalls::Clock clock) : later_(std::move(clock)) {}

void DesktopInAppReview::RequestReviewFlow(std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) {
    later_.After(0.0, [done = std::move(done)] {
        if (done) done(ReviewErrorCode::NotAvailable, nullptr);
    });
}

void DesktopInAppReview::LaunchReviewFlow(std::shared_ptr<ReviewInfo> /*info*/,
                                          std::function<void(ReviewErrorCode)> done) {
    // No ticket is ever handed out here, so no launch can succeed either.
    later_.After(0.0, [done = std::move(done)] {
        if (done) done(ReviewErrorCode::NotAvailable);
    });
}

void DesktopInAppReview::Stop() { later_.Cancel(); }

}  // namespace Nuvra::Platform::Services
