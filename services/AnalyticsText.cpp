/*
 * Makes free text fit analytics limits without splitting a UTF-8 character. FitEventName reduces
 * text to an ASCII event name, and returns an empty string when none can be made; CutText only
 * shortens.
 */
#include "services/AnalyticsText.h"

#include "platform/services/Analytics.h"

namespace analytics {
namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
// UTF-8 bytes of the form 10xxxxxx continue a character begun earlier.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string FitEventName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // One '_' for a whole multi-byte character.
        if (IsContinuation(c)) continue;
        char fitted = IsNameChar(c) ? c : '_';
        // Skips everything before the first letter: "2x Coin" becomes "x_Coin".
        if (out.empty() && !IsLetter(fitted)) continue;
        out += fitted;
    }
    if (out.size() > FirebaseAnalytics::kMaxNameLength) out.resize(FirebaseAnalytics::kMaxNameLength);
    // What is left can only fail the rule by a reserved prefix.
    if (!out.empty() && !FirebaseAnalytics::AcceptsEventName(out)) out.clear();
    return out;
}

std::string CutText(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Cuts where the next character begins: a limit of 2 on "aéb" keeps "aé", which is three
        // bytes.
        if (chars == maxChars) return std::string(text.substr(0, i));
        ++chars;
    }
    return std::string(text);
}
}  // namespace analytics
