/*
 * Clears the shared instances, the JSON buffer and the attribution state; assigning a new event
 * list drops whatever listeners the old one held.
 */
#include "services/ServicesStatics.h"

#include "services/AdjustCustomEvent.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"

void ResetServicesStatics() {
    Firebasecall::Instance.reset();
    AppmetricaAnalytics::stringBuilder.clear();
    AdjustCustomEvent::Instance.reset();
    AdjustCustomEvent::OnAttributionSuccess = EventList<const AdjustAttribution&>{};
    AdjustCustomEvent::isDataUpdated = false;
}
