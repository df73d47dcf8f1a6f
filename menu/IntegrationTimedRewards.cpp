#include "menu/IntegrationTimedRewards.h"

#include "platform/Log.h"

void IntegrationTimedRewards::OnEnable() { NOT_BUILT(); }

void IntegrationTimedRewards::OnDisable() { NOT_BUILT(); }

void IntegrationTimedRewards::OnClaimTimedReward(int index) { NOT_BUILT(); }
