#include "menu/ReviewManger.h"

#include "platform/Log.h"

void ReviewManger::Start() { NOT_BUILT(); }

Routine ReviewManger::RequestReview() {
    NOT_BUILT();
    co_return;
}
