/*
 * Puts a fixed tag before each message and picks the error or normal log; ShowLog is static and
 * needs no instance.
 */
#include "core/LogDebug.h"

#include <string>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
constexpr const char* kLogTag = "[Dentworks]";
}

void LogDebug::Awake() { DontDestroyOnLoad(gameObject()); }

void LogDebug::ShowLog(std::string_view Logs, bool isError) {
    std::string line = std::string(kLogTag) + " " + std::string(Logs);
    if (isError)
        Debug::LogError(line);
    else
        Debug::Log(line);
}
