#pragma once
// What a caption must not be: the name a script finds a button by.
#include <cctype>
#include <string>

namespace testsupport {
// Named after an operation ("PauseGame", "OnclickresawnCar", "SelectLevel1"),
// not a word a player reads ("Home", "Gas", "PLAY") nor a figure ("+10K", "x5").
inline bool OperationName(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    bool joined = false;
    int letters = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '_') return false;
        letters += std::isalpha(c) ? 1 : 0;
        joined =
            joined || std::isdigit(c) || c == '_' || (i > 0 && std::isupper(c) && std::islower(s[i - 1]));
    }
    return joined && letters > 1;
}
}  // namespace testsupport
