#include "services/ByteBrewCustom.h"

#include "platform/Log.h"

void ByteBrewCustom::Start() { NOT_BUILT(); }

void ByteBrewCustom::OnDisable() { NOT_BUILT(); }

void ByteBrewCustom::Report_ThirdPartyAttribution(std::string_view network, std::string_view campaign,
                                                  std::string_view adSet, std::string_view adGroup) {
    NOT_BUILT();
}

void ByteBrewCustom::OnAttribution(const AdjustAttribution& attribution) { NOT_BUILT(); }
