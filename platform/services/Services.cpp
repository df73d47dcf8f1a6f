/*
 * Resets the services one after another, the clock first, so that work still waiting there cannot
 * run against the state set up below.
 */
#include "platform/services/Services.h"

#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/services/Events.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/Settings.h"

void Services::Reset() {
    dw::services::ResetClock();
    Settings::Reload();
    Consent::Reset();
    PrimaryAdNetwork::Reset();
    FallbackAdNetwork::Reset();
    // Must follow Settings::Reload, or the simulation would load from the old settings.
    AdSimulation::LoadFromSettings();
    FirebaseAnalytics::Reset();
    RemoteConfig::Reset();
    GameAnalytics::Reset();
    Adjust::Reset();
    ByteBrew::Reset();
    ReviewClient::Reset();
    Events::Reset();
}
