#include "services/AppmetricaAnalytics.h"

#include "platform/Log.h"
#include "platform/services/Analytics.h"

namespace {
// Elements are escaped, so a quote or backslash in a mode or placement name
// cannot break the JSON or inject keys.
void AppendEscaped(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    for (char c : s) {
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
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        stringBuilder += "{\"";
        AppendEscaped(stringBuilder, data[i]);
        stringBuilder += "\":";
    }
    stringBuilder += '"';
    AppendEscaped(stringBuilder, data.back());
    stringBuilder += '"';
    stringBuilder.append(data.size() - 1, '}');
    return stringBuilder;
}

AppMetricaAdType AppmetricaAnalytics::GetAdType(AdFormat format) {
    NOT_BUILT();
    return {};
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const AdInfo* adInfo, AdFormat format,
                                                 std::string_view placement) {
    NOT_BUILT();
}

void AppmetricaAnalytics::ReportRevenue_Admob(const AdValue* value, AdFormat format,
                                              std::string_view adUnitId, std::string_view placement) {
    NOT_BUILT();
}
