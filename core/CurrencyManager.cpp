/*
 * Turns amounts and times into short display texts. The formatters are static and keep no state,
 * so they work without an instance; Awake only publishes the component.
 */
#include "core/CurrencyManager.h"

#include <cmath>
#include <iterator>

#include "core/Utils.h"

void CurrencyManager::Awake() { instance = this; }

std::string CurrencyManager::GetSuffix(long long num) {
    // Negative numbers also leave here, so the digit slicing below never meets a minus sign.
    if (num < 1000) return std::to_string(num);
    static const char* const kSuffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "S"};
    const std::string s = std::to_string(num);
    // Counts the full groups of three digits after the leading one to three: 1234567 has 7 digits,
    // giving group 2, "M" and the text "1.23M".
    const size_t group = (s.size() - 1) / 3;
    const char* suffix = group < std::size(kSuffixes) ? kSuffixes[group] : "";
    switch (s.size() % 3) {
        case 0:
            return s.substr(0, 3) + suffix;
        case 2:
            return s.substr(0, 2) + "." + s[2] + suffix;
        default:
            return s.substr(0, 1) + "." + s.substr(1, 2) + suffix;
    }
}

std::string CurrencyManager::CompactAmount(int v) {
    if (v < 1000) return std::to_string(v);
    // The quotient is a 32-bit float, as the panels compute it.
    if (v < 1000000) return Utils::FormatFixed(static_cast<float>(v) / 1000.0f, 1) + "K";
    return Utils::FormatFixed(static_cast<float>(v) / 1000000.0f, 1) + "M";
}

std::string CurrencyManager::CompactGems(int v) {
    if (v < 1000) return std::to_string(v);
    return Utils::FormatFixed(static_cast<float>(v) / 1000.0f, 1) + "K";
}

std::string CurrencyManager::TimerFormat(float remainingSeconds) {
    // Both parts are rounded down: 125.7 seconds gives 2 and 5, shown as "02:05". Minutes don't
    // roll over into hours, so 3661 seconds has 61 of them.
    int minutes = Utils::TruncToInt(std::floor(remainingSeconds / 60.0f));
    int seconds = Utils::TruncToInt(std::floor(std::fmod(remainingSeconds, 60.0f)));
    return Utils::FormatInt(minutes, 2) + ":" + Utils::FormatInt(seconds, 2);
}
