/*
 * Passes one paid impression on to each analytics service in turn. The Firebase and Adjust
 * components are skipped when no instance exists, while the AppMetrica call is made regardless.
 * The AdValue overload may start on the fall-back network's service thread, in which case it
 * queues itself for the main thread and returns before touching any service.
 */
#include "services/AdRevenueReport.h"

#include <string>

#include "platform/Engine.h"
#include "platform/services/AdNetworks.h"
#include "services/AdjustCustomEvent.h"
#include "services/Firebasecall.h"

void AdRevenueReport::Paid(const AdInfo& adInfo, AdFormat format, std::string_view placement) {
    if (auto* firebase = Firebasecall::Instance.get())
        firebase->Event("ad_impression", {{"ad_platform", "AppLovin"},
                                          {"ad_source", adInfo.networkName},
                                          {"ad_unit_name", adInfo.adUnitId},
                                          {"ad_format", adInfo.formatName},
                                          {"value", adInfo.revenue},
                                          {"currency", "USD"}});
    if (auto* adjust = AdjustCustomEvent::Instance.get()) adjust->SendMaxRevEvent(adInfo.adUnitId, adInfo);
    AppmetricaAnalytics::ReportRevenue_Applovin(&adInfo, format, placement);
}

void AdRevenueReport::Paid(const AdValue& value, AdFormat format, std::string_view adUnitId,
                           std::string_view placement) {
    if (FallbackAdNetwork::IsServiceThread()) {
        // The strings are copied because the caller's views may be gone when the task runs; the
        // repeated call then takes the reporting path below.
        Engine::Get().RunOnMainThread([value, format, unit = std::string(adUnitId),
                                       place = std::string(placement)] { Paid(value, format, unit, place); });
        return;
    }
    if (auto* adjust = AdjustCustomEvent::Instance.get()) adjust->SendAdmobRevEvent(value);
    AppmetricaAnalytics::ReportRevenue_Admob(&value, format, adUnitId, placement);
}
