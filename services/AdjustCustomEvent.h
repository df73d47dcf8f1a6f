#pragma once
// Sends ad revenue to Adjust and turns the install's attribution into events.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/EventList.h"

struct AdInfo;
struct AdValue;
struct AdjustAttribution;

class AdjustCustomEvent : public Behaviour {
public:
    // The instance created first; a copy made while it lives removes itself
    // and leaves it alone.
    static inline Ref<AdjustCustomEvent> Instance;
    // Raised by UpdateAttributes.
    static inline EventList<const AdjustAttribution&> OnAttributionSuccess;
    // The attribution has been stored ("SetNetwork" exists or was just written).
    static inline bool isDataUpdated = false;

    void Awake() override;
    void OnDestroy() override;

    void SendMaxRevEvent(std::string_view adUnitId, const AdInfo& adInfo);
    void SendAdmobRevEvent(const AdValue& value);
    // Stores and reports the install attribution; runs on Adjust's attribution notification.
    void UpdateAttributes();

private:
    uint64_t attributionListener_ = 0;
};
