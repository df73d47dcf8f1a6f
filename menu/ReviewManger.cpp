#include "menu/ReviewManger.h"

#include <memory>
#include <string>

#include "services/Firebasecall.h"

namespace {
void Report(const std::string& name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}

// Held by the answer as well as the routine: an answer that comes after the
// object went writes into this, never into a finished routine.
struct Answer {
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    std::optional<ReviewTicket> ticket;
};
}  // namespace

void ReviewManger::Start() { StartCoroutine(RequestReview()); }

Routine ReviewManger::RequestReview() {
    _reviewManager.emplace();
    auto requested = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([requested](std::optional<ReviewTicket> ticket, ReviewErrorCode code) {
        requested->ticket = ticket;
        requested->code = code;
        requested->done = true;
    });
    // The waits read through plain pointers: the routine's locals keep the
    // answers alive, and a capture that owns something would be released twice
    // by our compiler's handling of a co_await's temporaries.
    co_await wait_until([r = requested.get()] { return r->done; });
    if (requested->code != ReviewErrorCode::NoError || !requested->ticket) {
        Report(std::string("RateUs_Error_") + ReviewErrorCodeName(requested->code));
        co_return;
    }
    _playReviewInfo = requested->ticket;

    auto launched = std::make_shared<Answer>();
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launched](ReviewErrorCode code) {
        launched->code = code;
        launched->done = true;
    });
    co_await wait_until([l = launched.get()] { return l->done; });
    _playReviewInfo.reset();
    if (launched->code != ReviewErrorCode::NoError)
        Report(std::string("RateUs_Error_Lunch_") + ReviewErrorCodeName(launched->code));
}
