#pragma once
// Mode names that are never stored: they only name the progress events of
// levels and missions played from the open world.
#include <string>

class Constant {
public:
    inline static const std::string CheckPointMode = "CheckPointMode";
    inline static const std::string OWCareerMode = "OpenWorldCareer";
    inline static const std::string OWDemolish = "OpenWorldDemolish";
};
