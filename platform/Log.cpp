/*
 * Routes log lines to one current sink, or to standard error when none is set. Log, LogWarning and
 * LogError go through Write, which drops lines below the minimum level before a sink, and so a
 * LogCapture, can see them. A LogCapture makes itself the sink and keeps the one it replaced on a
 * stack until its destructor puts it back.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {
Debug::Sink g_sink;
LogLevel g_minimum = LogLevel::Info;

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void ToStderr(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), line.text.c_str());
}
}  // namespace

void Debug::Log(std::string_view msg) { Write(LogLevel::Info, msg); }
void Debug::LogWarning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Debug::LogError(std::string_view msg) { Write(LogLevel::Error, msg); }

void Debug::Write(LogLevel level, std::string_view msg) {
    if (static_cast<int>(level) < static_cast<int>(g_minimum)) return;
    LogLine line{level, std::string(msg)};
    if (g_sink)
        g_sink(line);
    else
        ToStderr(line);
}

void Debug::SetSink(Sink sink) { g_sink = std::move(sink); }
void Debug::SetMinimumLevel(LogLevel level) { g_minimum = level; }

namespace {
std::vector<Debug::Sink>& SinkStack() {
    static std::vector<Debug::Sink> stack;
    return stack;
}
}  // namespace

// The new sink points at this object and the destructor restores the top of the stack, so nested
// captures must end in the reverse order of their creation. While an inner one is the sink, the
// outer one receives nothing.
LogCapture::LogCapture(bool echo) : echo_(echo) {
    SinkStack().push_back(g_sink);
    g_sink = [this](const LogLine& l) {
        lines_.push_back(l);
        if (echo_) ToStderr(l);
    };
}

LogCapture::~LogCapture() {
    g_sink = SinkStack().back();
    SinkStack().pop_back();
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, so two occurrences in one line add 1.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

bool LogCapture::ContainsAt(LogLevel level, std::string_view text) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

namespace dw::detail {
std::string ShortFunctionName(const char* pretty) {
    // "void FinishTrigger::LevelCompleteCall(Collider&)" -> "FinishTrigger::LevelCompleteCall"
    std::string s(pretty);
    // The cut at the parenthesis comes first: parameters can contain spaces, which the search for
    // the last space would find instead.
    auto paren = s.find('(');
    if (paren != std::string::npos) s.resize(paren);
    auto space = s.rfind(' ');
    if (space != std::string::npos) s = s.substr(space + 1);
    return s;
}

void NotBuilt(const char* pretty) { Debug::LogWarning("not built yet: " + ShortFunctionName(pretty)); }
}  // namespace dw::detail
