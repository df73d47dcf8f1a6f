/*
 * Turns game data into AppMetrica custom events and ad revenue records. For an event, a list of
 * strings becomes nested JSON, built in the shared stringBuilder with each element escaped, and
 * goes out under the name of its type. For revenue, the two report methods bring their network's
 * figures to one record shape, sharing the format mapping and the placement rule. The shared
 * buffer is cleared and refilled without a lock, so two threads must not build JSON at the same
 * time.
 */
#include "services/AppmetricaAnalytics.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"

namespace {
const StaticReset kStatics([] { AppmetricaAnalytics::stringBuilder.clear(); });
}  // namespace

namespace {
// Elements are escaped, so a quote or backslash in a mode or placement name
// cannot break the JSON or inject keys.
void AppendEscaped(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    for (char c : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
        // below 0x20. As unsigned they stay above it and are copied unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
}
}  // namespace

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
    if (data.empty()) return;
    const char* name = type == AnalyticsType::GameData ? "GameData" : "Extras";
    AppMetrica::ReportEvent(name, GetJsonFromParams(data));
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
    stringBuilder.clear();
    if (data.empty()) return stringBuilder;
    // The keys open the objects here and the last element is the innermost value: Mode, Level, 3
    // gives {"Mode":{"Level":"3"}}.
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        stringBuilder += "{\"";
        AppendEscaped(stringBuilder, data[i]);
        stringBuilder += "\":";
    }
    stringBuilder += '"';
    AppendEscaped(stringBuilder, data.back());
    stringBuilder += '"';
    // One brace for each key opened above. A single element opened none and comes out as a plain
    // JSON string.
    stringBuilder.append(data.size() - 1, '}');
    // Returned by value, so the caller's text survives the next use of the buffer.
    return stringBuilder;
}

AppMetricaAdType AppmetricaAnalytics::GetAdType(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return AppMetricaAdType::Banner;
        case AdFormat::MREC:
            return AppMetricaAdType::Mrec;
        case AdFormat::Interstitial:
            return AppMetricaAdType::Interstitial;
        case AdFormat::Rewarded:
            return AppMetricaAdType::Rewarded;
        case AdFormat::NativeAd:
            return AppMetricaAdType::Native;
        // Listed without a default label, so a compiler that checks enum switches can point out a
        // format added later.
        case AdFormat::AppOpen:
            break;
    }
    // App-open adverts included: AppMetrica's own app-open type is not used.
    return AppMetricaAdType::Other;
}

namespace {
// Only full-screen adverts carry a placement, in lower case.
std::string PlacementName(AppmetricaAnalytics::AdFormat format, std::string_view placement) {
    using Format = AppmetricaAnalytics::AdFormat;
    if (placement.empty() || (format != Format::Interstitial && format != Format::Rewarded)) return {};
    std::string lower(placement);
    // Changes A to Z only, whatever the locale; bytes of UTF-8 characters stay as they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
}  // namespace

void AppmetricaAnalytics::ReportRevenue_Applovin(const AdInfo* adInfo, AdFormat format,
                                                 std::string_view placement) {
    if (!adInfo) return;
    AppMetrica::ReportAdRevenue({adInfo->revenue, "USD", GetAdType(format), adInfo->networkName,
                                 adInfo->adUnitId, PlacementName(format, placement)});
}

void AppmetricaAnalytics::ReportRevenue_Admob(const AdValue* value, AdFormat format,
                                              std::string_view adUnitId, std::string_view placement) {
    // The paid value counts millionths of a currency unit: 2,500,000 is reported as 2.5.
    if (!value) return;
    // In the paid value's own currency; the network leaves it empty only for dollars.
    AppMetrica::ReportAdRevenue({static_cast<double>(value->valueMicros) / 1'000'000.0,
                                 value->currencyCode.empty() ? "USD" : value->currencyCode, GetAdType(format),
                                 "Admob_Native", std::string(adUnitId), PlacementName(format, placement)});
}
