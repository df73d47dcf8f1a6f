#pragma once
// Tuning overlay for the water's look, with the frame rate.
#include <memory>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"

class Light;
class Material;
class MirrorReflection;

class FrameCount : public Behaviour {
public:
    Ref<Light> directLight;
    Ref<MirrorReflection> mirrorReflection;
    std::shared_ptr<Material> oceanMat;
    // Seconds between two frame counts.
    float intevalTime = 1;
    float reflectionIntensity = 0.3f;
    float shoreLineIntensity = 4.8f;
    float alpha = 0.7f;
    Color lightColor;
    int frames = 0;
    float frameRate = 0;
    GUIStyle style;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Frames since the last count divided by intevalTime.
    void CountFrames();
};
