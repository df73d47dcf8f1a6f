#include "driving/SirenImage.h"

#include "platform/Log.h"

void SirenImage::Start() { NOT_BUILT(); }

Routine SirenImage::ChangeColor() {
    NOT_BUILT();
    co_return;
}
