/*
 * Builds a table with one culling distance per layer from the configured entries and gives it to
 * the camera on enable. Setting UpdateDistance sends the table once more, without reading the
 * entries again.
 */
#include "effects/LayerCulling.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void LayerCulling::Awake() { distances.fill(0); }

void LayerCulling::OnEnable() {
    cam = GetComponent<Camera>();
    for (const auto& entry : CullingLayerDatas) {
        // An index outside 0 to 31 would write past the table.
        if (entry.layerIndex < 0 || entry.layerIndex >= static_cast<int>(distances.size())) {
            Debug::LogWarning("LayerCulling: layer index " + std::to_string(entry.layerIndex) + " (" +
                              entry.layerName + ") is not a layer; skipped");
            continue;
        }
        // When a layer is listed twice, the later entry wins.
        distances[static_cast<size_t>(entry.layerIndex)] = static_cast<float>(entry.cullDistance);
    }
    if (auto* c = cam.get()) c->layerCullDistances = distances;
}

void LayerCulling::Update() {
    if (!UpdateDistance) return;
    UpdateDistance = false;
    if (auto* c = cam.get()) c->layerCullDistances = distances;
}
