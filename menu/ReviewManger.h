#pragma once
// Asks the store's in-app review service for a review flow and launches it.
#include <optional>

#include "platform/Component.h"
#include "platform/services/Analytics.h"

class ReviewManger : public Behaviour {
public:
    int count = 0;  // not used

    void Start() override;

private:
    Routine RequestReview();

    // The store review client, created when the object starts.
    std::optional<ReviewClient> _reviewManager;
    // The review ticket, kept between the request and the launch.
    std::optional<ReviewTicket> _playReviewInfo;
};
