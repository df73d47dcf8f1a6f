#include "missions/WarningSign.h"

#include "platform/Log.h"

void WarningSign::Awake() { NOT_BUILT(); }

void WarningSign::Update() { NOT_BUILT(); }
