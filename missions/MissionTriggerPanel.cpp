#include "missions/MissionTriggerPanel.h"

#include "platform/Log.h"

void MissionTriggerPanel::OnEnable() { NOT_BUILT(); }

void MissionTriggerPanel::ActivatePanel(MissionType Mission) { NOT_BUILT(); }

void MissionTriggerPanel::DeActivatePanel() { NOT_BUILT(); }
