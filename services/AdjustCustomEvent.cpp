/*
 * Links the game to Adjust in both directions. Outwards, it sends ad revenue from either network
 * in the form Adjust takes. Inwards, Awake subscribes to attribution changes and starts Adjust,
 * and each notification makes UpdateAttributes fetch the attribution, announce it, store its
 * network and act on the network's name.
 */
#include "services/AdjustCustomEvent.h"

#include <string>

#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "services/AnalyticsText.h"
#include "services/Firebasecall.h"

namespace {
// Puts all three statics back to their starting values, which also drops whatever listeners
// OnAttributionSuccess had.
const StaticReset kStatics([] {
    AdjustCustomEvent::Instance.reset();
    AdjustCustomEvent::OnAttributionSuccess = EventList<const AdjustAttribution&>{};
    AdjustCustomEvent::isDataUpdated = false;
});
}  // namespace

namespace {
// Attribution texts come from outside: cut before they are stored or sent on.
constexpr size_t kMaxAttributionText = 100;

bool Contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

void FirebaseEvent(std::string_view name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}
}  // namespace

void AdjustCustomEvent::Awake() {
    if (auto* first = Instance.get(); first && first != this) {
        // Leaves before subscribing, so the duplicate's listener id stays 0 and its OnDestroy has
        // nothing to remove.
        Object::Destroy(this);
        return;
    }
    Instance = this;
    // A network stored by an earlier run counts as updated without waiting for Adjust.
    if (PrefsManager::HasAttributionNetwork()) isDataUpdated = true;
    Ref<AdjustCustomEvent> self = this;
    // Subscribed before Adjust starts, so that a notification raised by the start is not missed.
    attributionListener_ = Adjust::attributionChanged.AddListener([self](const AdjustAttribution&) {
        if (auto* a = self.get()) a->UpdateAttributes();
    });
    // The session (and with it the attribution) waits for the player's consent.
    Adjust::Start();
}

void AdjustCustomEvent::OnDestroy() {
    if (attributionListener_) Adjust::attributionChanged.RemoveListener(attributionListener_);
    attributionListener_ = 0;
}

void AdjustCustomEvent::SendMaxRevEvent(std::string_view adUnitId, const AdInfo& adInfo) {
    Adjust::TrackAdRevenue({"applovin_max_sdk", adInfo.revenue, "USD", adInfo.networkName,
                            adInfo.formatName + "_" + std::string(adUnitId)});
}

// The value arrives in millionths of a currency unit: 2,500,000 becomes 2.5.
void AdjustCustomEvent::SendAdmobRevEvent(const AdValue& value) {
    // In the paid value's own currency; the network leaves it empty only for dollars.
    Adjust::TrackAdRevenue({"admob_sdk", static_cast<double>(value.valueMicros) / 1'000'000.0,
                            value.currencyCode.empty() ? "USD" : value.currencyCode, "", ""});
}

void AdjustCustomEvent::UpdateAttributes() {
    std::optional<AdjustAttribution> current = Adjust::GetAttribution();
    if (!current) {
        Debug::Log("Adjust has no attribution yet; nothing stored or reported");
        return;
    }
    AdjustAttribution attribution{analytics::CutText(current->network, kMaxAttributionText),
                                  analytics::CutText(current->campaign, kMaxAttributionText),
                                  analytics::CutText(current->creative, kMaxAttributionText),
                                  analytics::CutText(current->adgroup, kMaxAttributionText)};
    // Set before the event, so listeners already see it as true, although the network is written
    // to PrefsManager only after they have run.
    isDataUpdated = true;
    OnAttributionSuccess.Invoke(attribution);
    const std::string& network = attribution.network;
    PrefsManager::SetAttributionNetwork(network);
    // The first match wins, and matching is a case-sensitive search anywhere in the cut text.
    // Mintegral, TikTok and unlisted networks are stored but set no campaign flag and send no
    // event. The events are not limited to one per install: another notification with the same
    // network sends them again.
    if (Contains(network, "Applovin"))
        PrefsManager::SetIsApplovinCampaign(1);
    else if (Contains(network, "Mintegral") || Contains(network, "TikTok"))
        return;
    else if (Contains(network, "Google Ads ACI"))
        FirebaseEvent("User_From_Advert_Campaign");
    else if (Contains(network, "Organic"))
        FirebaseEvent("Organic_User");
}
