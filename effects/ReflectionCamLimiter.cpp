/*
 * Switches the camera on by a timer and off again after it renders, so it draws once per tick. An
 * FPS of 5 gives a tick every 0.2 seconds.
 */
#include "effects/ReflectionCamLimiter.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void ReflectionCamLimiter::Start() {
    renderCam = GetComponent<Camera>();
    if (!(FPS > 0)) {
        Debug::LogWarning("ReflectionCamLimiter: FPS " + std::to_string(FPS) +
                          " is not above 0; the camera renders every frame");
        return;
    }
    InvokeRepeating(&ReflectionCamLimiter::EnableCamera, 0, 1 / FPS);
}

void ReflectionCamLimiter::EnableCamera() {
    if (auto* c = renderCam.get()) c->enabled = true;
}

void ReflectionCamLimiter::OnPostRender() {
    // No timer runs in this case, so switching the camera off here would leave it off.
    if (!(FPS > 0)) return;
    if (auto* c = renderCam.get()) c->enabled = false;
}

bool ReflectionCamLimiter::OnMessage(std::string_view name) {
    if (name == "OnPostRender") return OnPostRender(), true;
    return false;
}
