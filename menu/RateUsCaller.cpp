#include "menu/RateUsCaller.h"

#include "platform/Log.h"

void RateUsCaller::OnEnable() { NOT_BUILT(); }

void RateUsCaller::ShowRateUs() { NOT_BUILT(); }

bool RateUsCaller::ShouldShowOnCurrentLevel() {
    NOT_BUILT();
    return false;
}
