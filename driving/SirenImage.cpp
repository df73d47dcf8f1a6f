/*
 * Runs an endless coroutine from Start that shows red, waits, shows blue and waits again.
 */
#include "driving/SirenImage.h"

#include "platform/Log.h"
#include "platform/UI.h"

namespace {
// Scales byte channels to 0..1, so 255 gives 1 and 51 gives 0.2.
Color FromBytes(const SirenImage::Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
}  // namespace

void SirenImage::Start() { StartCoroutine(ChangeColor()); }

Routine SirenImage::ChangeColor() {
    for (;;) {
        Debug::Log("Changingcolor");
        if (auto* img = sirenImage.get()) img->color = FromBytes(red);
        co_await wait_seconds(wait);
        if (auto* img = sirenImage.get()) img->color = FromBytes(blue);
        co_await wait_seconds(wait);
    }
}
