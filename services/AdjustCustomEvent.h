#pragma once
// Sends ad revenue to Adjust and turns the install's attribution into events.
#include <string_view>

#include "platform/Component.h"
#include "platform/EventList.h"

struct AdInfo;
struct AdValue;
struct AdjustAttribution;

class AdjustCustomEvent : public Behaviour {
public:
    // The last instance created.
    static inline Ref<AdjustCustomEvent> Instance;
    // Raised by UpdateAttributes.
    static inline EventList<const AdjustAttribution&> OnAttributionSuccess;
    // The attribution has been stored ("SetNetwork" exists or was just written).
    static inline bool isDataUpdated = false;

    void Awake() override;

    void SendMaxRevEvent(std::string_view adUnitId, const AdInfo& adInfo);
    void SendAdmobRevEvent(const AdValue& value);
    // Stores and reports the install attribution.
    void UpdateAttributes();
};
