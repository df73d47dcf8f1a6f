#include "services/AdjustCustomEvent.h"

#include "platform/Log.h"

void AdjustCustomEvent::Awake() { NOT_BUILT(); }

void AdjustCustomEvent::SendMaxRevEvent(std::string_view adUnitId, const AdInfo& adInfo) { NOT_BUILT(); }

void AdjustCustomEvent::SendAdmobRevEvent(const AdValue& value) { NOT_BUILT(); }

void AdjustCustomEvent::UpdateAttributes() { NOT_BUILT(); }
