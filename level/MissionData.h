#pragma once
// Descriptive record of an open-world mission; authoring data only.
#include <string>

struct Sprite;
struct Template;

struct MissionData {
    std::string MissionTitle;
    std::string MissionDetails;
    int TimeBonus = 0;
    int BonusReward = 0;
    int TotalTime = 0;
    Sprite* titleImg = nullptr;
    Sprite* missionIcon = nullptr;
    const Template* missionObjToInstantiate = nullptr;
};
