#include "level/OWMissionComplete.h"

#include "platform/Log.h"

void OWMissionComplete::OnEnable() { NOT_BUILT(); }

void OWMissionComplete::Claim() { NOT_BUILT(); }

void OWMissionComplete::Claim3X() { NOT_BUILT(); }

void OWMissionComplete::ClaimVideoWatched() { NOT_BUILT(); }

void OWMissionComplete::ActiveButtons() { NOT_BUILT(); }

Routine OWMissionComplete::ClaimRoutine() {
    NOT_BUILT();
    co_return;
}

Routine OWMissionComplete::ClaimVideoRoutine() {
    NOT_BUILT();
    co_return;
}
