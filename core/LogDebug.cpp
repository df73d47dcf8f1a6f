#include "core/LogDebug.h"

#include "platform/Log.h"

void LogDebug::Awake() { NOT_BUILT(); }

void LogDebug::ShowLog(std::string_view Logs, bool isError) { NOT_BUILT(); }
