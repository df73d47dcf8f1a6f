#include "core/DebuggingScript.h"

#include "platform/Log.h"

void DebuggingScript::Update() { NOT_BUILT(); }

void DebuggingScript::DoText() { NOT_BUILT(); }

void DebuggingScript::ManageObj(GameObject* obj) { NOT_BUILT(); }
