#pragma once
// The 32 physics layers: names and masks. The game's layer table fills the
// names; the physics module keeps which layers collide.
#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    int value = -1;  // -1: every layer
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string_view name);
    // Mask of the named layers (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Everything = -1;
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
    }
    static void ResetNames();
};
