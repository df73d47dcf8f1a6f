#include "level/PropsSelector.h"

#include "platform/Log.h"

void PropsSelector::Start() { NOT_BUILT(); }

void PropsSelector::Update() { NOT_BUILT(); }

void PropsSelector::ChangePropsToPhysics() { NOT_BUILT(); }

void PropsSelector::ChangePropsToAnim() { NOT_BUILT(); }
