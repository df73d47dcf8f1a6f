/*
 * Requests hiding on each enable and again at Start, if AdsManager exists.
 */
#include "ads/HideRect.h"

#include "ads/AdsManager.h"

namespace {
void HideRectangle() {
    if (auto* ads = AdsManager::Insatance.get()) ads->HideMRecAdBanner();
}
}  // namespace

void HideRect::OnEnable() { HideRectangle(); }

void HideRect::Start() { HideRectangle(); }
