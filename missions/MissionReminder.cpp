#include "missions/MissionReminder.h"

#include "platform/Log.h"

void MissionReminder::Start() { NOT_BUILT(); }

void MissionReminder::remindMission() { NOT_BUILT(); }

void MissionReminder::ChoseMissionType() { NOT_BUILT(); }

void MissionReminder::OnClickAccept() { NOT_BUILT(); }

void MissionReminder::OnclickMissout() { NOT_BUILT(); }

void MissionReminder::StopReminder(bool status) { NOT_BUILT(); }

Routine MissionReminder::FillBar() {
    NOT_BUILT();
    co_return;
}

Routine MissionReminder::delayforad() {
    NOT_BUILT();
    co_return;
}

Routine MissionReminder::StartMission() {
    NOT_BUILT();
    co_return;
}
