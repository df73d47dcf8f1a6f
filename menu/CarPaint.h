#pragma once
// The stored paint, read with its checks: colours in their Base64 form, the
// decal pattern, the finish and which car the paint belongs to.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class Material;
class MeshRenderer;

class CarPaint {
public:
    // Base64 of 17 bytes: a type byte 0 (an array of floats), then r, g, b
    // and a as 32-bit little-endian floats.
    static std::string EncodeColor(Color c);
    // The colour a stored text holds, channels clamped to 0..1. None for text
    // that is not that form (a length other than 1 + 4n or a type byte other
    // than 0 writes an error line naming `key`), that holds fewer than four
    // floats, or whose channels are not all finite numbers (a warning).
    static std::optional<Color> DecodeColor(std::string_view key, std::string_view text);

    // None when the key was never stored, or as DecodeColor reads it.
    static std::optional<Color> StoredCarColor();
    static std::optional<Color> StoredDecalColor();
    static void StoreCarColor(Color c);
    static void StoreDecalColor(Color c);

    // `value` when it indexes a table of `count` entries, else 0 with one
    // warning naming `what`.
    static int CheckedIndex(int value, std::size_t count, std::string_view what);

    // The stored paint is this car's to edit: its own, or paint that no car
    // has claimed (stored before the car was written beside it).
    static bool EditableBy(int carNumber);
    // Only the car the paint belongs to wears it.
    static bool WornBy(int carNumber);

    // Gives every painted part `finish` as its first material.
    static void Dress(const std::vector<Ref<MeshRenderer>>& parts, const std::shared_ptr<Material>& finish);
};
