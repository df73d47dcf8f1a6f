#pragma once
// Holds a mission record in the scene; nothing reads it at run time.
#include <memory>

#include "platform/Component.h"

struct MissionData;

class ManageMissionData : public Behaviour {
public:
    std::shared_ptr<MissionData> thisMissionData;  // the shared data asset
};
