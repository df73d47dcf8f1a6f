#include "ads/MrecBannerHandler.h"

#include "platform/Log.h"

void MrecBannerHandler::OnEnable() { NOT_BUILT(); }

void MrecBannerHandler::OnDisable() { NOT_BUILT(); }

Routine MrecBannerHandler::ShowAfterDelay() {
    NOT_BUILT();
    co_return;
}
