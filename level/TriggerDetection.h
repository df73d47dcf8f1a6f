#pragma once
// A tag-filtered trigger that fires editor-bound reactions on entry and exit.
#include <string>

#include "platform/Component.h"
#include "platform/EventList.h"

class TriggerDetection : public Behaviour {
public:
    std::string Tag = "Player";
    EventList<> TriggerEnterEvent;
    EventList<> TriggerExitEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
