/*
 * Grows a stat bar from zero by frame time, moving the progress counter and the image's fill
 * together until the counter reaches the endpoint; disabling or SetEndpoint rewinds both.
 */
#include "menu/filled.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

void filled::Start() {
    if (image.get()) return;
    Transform* t = transform();
    if (t->childCount() > 0) image = t->GetChild(0)->gameObject()->GetComponent<Image>();
}

void filled::Update() {
    if (stratpoint >= endpoint) return;
    // 60 points a second; the last step may pass the endpoint.
    const float step = 60.0f * Time::deltaTime;
    stratpoint += step;
    // A hundred points make a full image, so an endpoint of 50 stops near half.
    if (auto* img = image.get()) img->fillAmount += step / 100.0f;
}

void filled::OnDisable() {
    stratpoint = 0;
    if (auto* img = image.get()) img->fillAmount = 0;
}

void filled::SetEndpoint(int endpoint) {
    this->endpoint = static_cast<float>(endpoint);
    stratpoint = 0;
    if (auto* img = image.get()) img->fillAmount = 0;
}
