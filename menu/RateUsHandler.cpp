#include "menu/RateUsHandler.h"

#include "platform/Log.h"

void RateUsHandler::OnEnable() { NOT_BUILT(); }

void RateUsHandler::OnDisable() { NOT_BUILT(); }

void RateUsHandler::FillImage(float fillAmount) { NOT_BUILT(); }

Routine RateUsHandler::StarRoutine(float fillAmount) {
    NOT_BUILT();
    co_return;
}
