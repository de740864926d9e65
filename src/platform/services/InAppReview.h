#pragma once
// The store's in-app review flow: ask for a review ticket, then launch the flow with it.

#include <functional>
#include <memory>

namespace Nuvra::Platform::Services {

enum class ReviewErrorCode { NoError, NotAvailable, ErrorRequestingFlow, ErrorLaunchingFlow };

/// The ticket a request hands out; launching consumes it.
struct ReviewInfo {};

class InAppReview {
public:
    virtual ~InAppReview() = default;
    /// Answers on the main thread in a later frame; the ticket is null unless the error is NoError.
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> done) = 0;
};

}  // namespace Nuvra::Platform::Services
