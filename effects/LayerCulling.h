#pragma once
// Per-layer culling distances for its camera.
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

class Camera;

struct CullingLayerData {
    std::string layerName;
    int layerIndex = 0;
    int cullDistance = 0;
};

class LayerCulling : public Behaviour {
public:
    std::vector<CullingLayerData> CullingLayerDatas;
    // Set: give the table to the camera again.
    bool UpdateDistance = false;
    // One distance per layer, 0: no limit.
    std::array<float, 32> distances{};
    Ref<Camera> cam;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
