#include "effects/FrameCount.h"

#include "platform/Log.h"

void FrameCount::Awake() { NOT_BUILT(); }
void FrameCount::Start() { NOT_BUILT(); }
void FrameCount::Update() { NOT_BUILT(); }
void FrameCount::OnGUI() { NOT_BUILT(); }
void FrameCount::CountFrames() { NOT_BUILT(); }
