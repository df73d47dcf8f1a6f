#pragma once
// A tagged logger kept across scene loads.
#include <string_view>

#include "platform/Component.h"

class LogDebug : public Behaviour {
public:
    void Awake() override;

    // One line: the game's log tag, a space and Logs; an error line when isError.
    static void ShowLog(std::string_view Logs, bool isError);
};
