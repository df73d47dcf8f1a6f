/*
 * Keeps a shared list of handles to enabled markers and builds a sorted draw list from it on
 * request. Enabling, disabling and listing each sweep out handles whose marker is gone, so dead
 * entries do not pile up.
 */
#include "platform/minimap/MinimapMarker.h"

#include <algorithm>

namespace {
// Handles, so markers dropped without hooks (an engine reset) just read empty.
std::vector<Ref<MinimapMarker>>& Registry() {
    static std::vector<Ref<MinimapMarker>> r;
    return r;
}
}  // namespace

void MinimapMarker::OnEnable() {
    auto& r = Registry();
    // Taking itself out first prevents a double entry and puts a re-enabled marker last among its
    // ties.
    std::erase_if(r, [this](const Ref<MinimapMarker>& m) { return !m.get() || m.get() == this; });
    r.push_back(this);
}

void MinimapMarker::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<MinimapMarker>& m) { return !m.get() || m.get() == this; });
}

std::vector<MinimapMarker*> MinimapMarker::LiveMarkers() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<MinimapMarker>& m) { return !m.get(); });
    std::vector<MinimapMarker*> out;
    for (auto& m : r)
        if (auto* p = m.get(); p && !p->destroyPending() && p->isActiveAndEnabled()) out.push_back(p);
    std::stable_sort(out.begin(), out.end(),
                     [](const MinimapMarker* a, const MinimapMarker* b) { return a->order < b->order; });
    return out;
}
