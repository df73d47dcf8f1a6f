#pragma once
// The game's texts made to fit what the analytics services take.
#include <cstddef>
#include <string>
#include <string_view>

namespace analytics {
// Every character other than letters, digits and '_' becomes '_', anything
// before the first letter goes, then it is cut to the service's 40. Empty when
// nothing is left or the result starts with a reserved prefix.
std::string FitEventName(std::string_view name);
// At most maxChars characters (UTF-8), never ending in half a character.
std::string CutText(std::string_view text, size_t maxChars);
}  // namespace analytics
