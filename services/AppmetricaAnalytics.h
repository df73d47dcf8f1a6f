#pragma once
// Builds AppMetrica custom events and ad revenue records (static helpers).
#include <string>
#include <string_view>
#include <vector>

enum class AppMetricaAdType;
struct AdInfo;
struct AdValue;

class AppmetricaAnalytics {
public:
    enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };
    // The name of the type is the AppMetrica event name.
    enum class AnalyticsType { Extras = 0, GameData = 1 };

    // Shared buffer of the JSON builder, cleared on each use.
    static inline std::string stringBuilder;

    // Nothing for an empty list.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
    // Each element but the last opens a nested object keyed by it.
    static std::string GetJsonFromParams(const std::vector<std::string>& data);
    static AppMetricaAdType GetAdType(AdFormat format);
    // Nothing when the impression info is missing.
    static void ReportRevenue_Applovin(const AdInfo* adInfo, AdFormat format, std::string_view placement);
    // Nothing when the paid value is missing.
    static void ReportRevenue_Admob(const AdValue* value, AdFormat format, std::string_view adUnitId,
                                    std::string_view placement);
};
