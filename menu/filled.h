#pragma once
// A stat bar that fills up to its endpoint.
#include "platform/Component.h"

class Image;

class filled : public Behaviour {
public:
    float endpoint = 50;
    // The fill image; the first child's image when not set.
    Ref<Image> image;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Restarts the bar at 0 toward endpoint.
    void SetEndpoint(int endpoint);

private:
    // Current progress, on the endpoint's scale.
    float stratpoint = 0;
};
