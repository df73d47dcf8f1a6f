#pragma once
// The revenue report of one paid advert impression, the one call the advert
// service makes for either network: Firebase's "ad_impression" (primary
// network only), Adjust's ad revenue and AppMetrica's, in that order.
#include <string_view>

#include "services/AppmetricaAnalytics.h"

struct AdInfo;
struct AdValue;

class AdRevenueReport {
public:
    using AdFormat = AppmetricaAnalytics::AdFormat;

    // A paid primary-network impression (banner, rectangle, interstitial,
    // rewarded). The placement reaches AppMetrica for interstitials and
    // rewarded videos only.
    static void Paid(const AdInfo& adInfo, AdFormat format, std::string_view placement = {});
    // A paid fall-back impression (interstitial, rewarded video, rewarded
    // interstitial, app-open), in the value's own currency. Callable from the
    // fall-back network's service thread: the report then goes out from the
    // main thread at the next frame.
    static void Paid(const AdValue& value, AdFormat format, std::string_view adUnitId,
                     std::string_view placement = {});
};
