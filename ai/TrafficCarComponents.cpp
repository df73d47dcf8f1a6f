#include "ai/TrafficCarComponents.h"

#include "platform/Log.h"

void TrafficCarComponents::CarSetParent(Transform* carPos) { NOT_BUILT(); }
void TrafficCarComponents::CarSetBack() { NOT_BUILT(); }

Routine TrafficCarComponents::CarSetParentRoutine(Ref<Transform> carPos) {
    NOT_BUILT();
    co_return;
}
