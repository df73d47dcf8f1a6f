#pragma once
// On the reflection camera: flips face culling while it renders and routes its
// output into the shared reflection texture.
#include "platform/Component.h"

class ReflectionCameraControl : public Behaviour {
public:
    void OnDestroy() override;

    // Before its camera renders.
    void OnPreRender();
    // After its camera has rendered.
    void OnPostRender();
    // The camera's render brackets arrive by name.
    bool OnMessage(std::string_view name) override;
};
