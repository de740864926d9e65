#include "services/ThirdPartyReviewManager.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/services/InAppReview.h"
#include "platform/services/OutsideWorld.h"
#include "platform/tasks/AsyncOperation.h"

namespace Nuvra::Games::Rolvex {

namespace Services = Nuvra::Platform::Services;
using Nuvra::Platform::AsyncOperation;
using Nuvra::Platform::GameObject;
using Services::ReviewErrorCode;

namespace {

const char* ErrorCodeName(ReviewErrorCode error) {
    switch (error) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::NotAvailable:
            return "NotAvailable";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

// What a service call answered. Shared with the service's callback, so an answer
// that comes after its flow was abandoned (or its manager destroyed) lands here harmlessly.
struct Answer {
    std::shared_ptr<AsyncOperation> done = std::make_shared<AsyncOperation>();
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::shared_ptr<Services::ReviewInfo> info;
};

}  // namespace

ThirdPartyReviewManager* ThirdPartyReviewManager::Instance() {
    ThirdPartyReviewManager* live = _instance.Get();
    if (live != nullptr && !live->GetGameObject().IsDestroyed()) return live;
    GameObject* object = GameObject::Create("ReviewManager");
    live = object->AddComponent<ThirdPartyReviewManager>();
    _instance = live;
    GameObject::DontDestroyOnLoad(object);
    return live;
}

void ThirdPartyReviewManager::RequestReviewFlow(std::function<void()> action) {
    onErrorAction = std::move(action);
    if (requestFlowCoroutine) StopCoroutine(requestFlowCoroutine);
    requestFlowCoroutine = {};
    const unsigned flow = ++_flows;
    const Nuvra::Platform::CoroutineHandle started = StartCoroutine(RequestReviewFlowCoroutine(flow));
    // A flow that ended in its first step (no service), or one that its own error
    // action replaced, leaves nothing to keep.
    if (_flows == flow) requestFlowCoroutine = started;
}

Nuvra::Platform::Coroutine ThirdPartyReviewManager::RequestReviewFlowCoroutine(unsigned flow) {
    // The service is looked up at each call: a world installed later is the one asked.
    Services::InAppReview* service = Services::OutsideWorld::Review();
    if (service == nullptr) {
        FlowFailed(flow, ReviewErrorCode::NotAvailable);
        co_return;
    }
    auto request = std::make_shared<Answer>();
    service->RequestReviewFlow([request](ReviewErrorCode error, std::shared_ptr<Services::ReviewInfo> info) {
        request->error = error;
        request->info = std::move(info);
        request->done->Complete();
    });
    co_await request->done;
    if (request->error != ReviewErrorCode::NoError) {
        FlowFailed(flow, request->error);
        co_return;
    }

    service = Services::OutsideWorld::Review();
    if (service == nullptr) {
        FlowFailed(flow, ReviewErrorCode::NotAvailable);
        co_return;
    }
    auto launch = std::make_shared<Answer>();
    service->LaunchReviewFlow(std::move(request->info), [launch](ReviewErrorCode error) {
        launch->error = error;
        launch->done->Complete();
    });
    co_await launch->done;
    if (launch->error != ReviewErrorCode::NoError) {
        FlowFailed(flow, launch->error);
        co_return;
    }
    // Launched: whether the player rated is never told.
    if (_flows == flow) requestFlowCoroutine = {};
    onErrorAction = nullptr;
}

void ThirdPartyReviewManager::FlowFailed(unsigned flow, ReviewErrorCode error) {
    Nuvra::Platform::Log::Error(std::string("Error al pedir review FLow -> ") + ErrorCodeName(error));
    if (_flows == flow) requestFlowCoroutine = {};
    // Taken out first: the action may ask for a new flow, which stores its own.
    std::function<void()> action = std::move(onErrorAction);
    onErrorAction = nullptr;
    if (action) action();
}

}  // namespace Nuvra::Games::Rolvex
