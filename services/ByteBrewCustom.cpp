/*
 * Starts ByteBrew and passes Adjust's attribution on to it as one custom event. Start subscribes
 * to the static attribution event, whose callback unpacks the record for the report, and OnDisable
 * unsubscribes. The listener id doubles as the mark of the active copy: Start looks for another
 * component with a nonzero one and gives way to it.
 */
#include "services/ByteBrewCustom.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/services/Analytics.h"
#include "services/AdjustCustomEvent.h"

void ByteBrewCustom::Start() {
    for (auto* other : FindObjectsOfType<ByteBrewCustom>(true))
        if (other != this && other->listener_) {
            Object::Destroy(this);
            return;
        }
    ByteBrew::Initialize();
    // The callback keeps a Ref and tests it, so an attribution that comes after this component has
    // gone is ignored.
    Ref<ByteBrewCustom> self = this;
    listener_ = AdjustCustomEvent::OnAttributionSuccess.AddListener([self](const AdjustAttribution& a) {
        if (auto* b = self.get()) b->OnAttribution(a);
    });
}

void ByteBrewCustom::OnDisable() {
    // A copy that gave way in Start still has id 0, so it leaves the active copy's subscription
    // alone.
    if (listener_) AdjustCustomEvent::OnAttributionSuccess.RemoveListener(listener_);
    listener_ = 0;
}

void ByteBrewCustom::Report_ThirdPartyAttribution(std::string_view network, std::string_view campaign,
                                                  std::string_view adSet, std::string_view adGroup) {
    ByteBrew::NewCustomEvent("ThirdPartyAttribution", {{"Network", std::string(network)},
                                                       {"Campaign", std::string(campaign)},
                                                       {"AdSet", std::string(adSet)},
                                                       {"AdGroup", std::string(adGroup)}});
}

void ByteBrewCustom::OnAttribution(const AdjustAttribution& attribution) {
    Report_ThirdPartyAttribution(attribution.network, attribution.campaign, attribution.creative,
                                 attribution.adgroup);
}
