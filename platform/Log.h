#pragma once
// The debug log: three levels, to standard error by default, capturable by tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void Write(LogLevel level, std::string_view msg);

    // Every line goes to the sink; without one it goes to standard error.
    using Sink = std::function<void(const LogLine&)>;
    static void SetSink(Sink sink);
    // Lines below this level are dropped (the default keeps all).
    static void SetMinimumLevel(LogLevel level);
};

// Collects log lines while it lives; restores the previous sink after.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;
    bool ContainsAt(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    bool echo_;
};

namespace dw::detail {
void NotBuilt(const char* prettyFunction);
std::string ShortFunctionName(const char* prettyFunction);
}  // namespace dw::detail

// An operation the game does not have yet: logs
// "not built yet: Class::Operation" once, at warning level.
#define NOT_BUILT()                                      \
    do {                                                 \
        static bool dw_not_built_once_ = false;          \
        if (!dw_not_built_once_) {                       \
            dw_not_built_once_ = true;                   \
            ::dw::detail::NotBuilt(__PRETTY_FUNCTION__); \
        }                                                \
    } while (0)
