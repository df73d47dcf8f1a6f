#pragma once
// Starts ByteBrew and forwards the install attribution to it.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"

struct AdjustAttribution;

class ByteBrewCustom : public Behaviour {
public:
    // A copy that starts while another one listens removes itself, so the
    // attribution goes to ByteBrew once.
    void Start() override;
    void OnDisable() override;

    void Report_ThirdPartyAttribution(std::string_view network, std::string_view campaign,
                                      std::string_view adSet, std::string_view adGroup);

private:
    // Listener on AdjustCustomEvent::OnAttributionSuccess.
    void OnAttribution(const AdjustAttribution& attribution);
    uint64_t listener_ = 0;
};
