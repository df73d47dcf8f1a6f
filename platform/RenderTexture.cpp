/*
 * Checks a render texture's settings and marks it created; no pixels are allocated here. A
 * rejected setting logs a warning and leaves the object as it was, so a caller can correct the
 * fields and try again.
 */
#include "platform/RenderTexture.h"

#include "platform/Log.h"

namespace {
// Clearing the lowest set bit leaves zero only for powers of two: 256 & 255 is 0, but 300 & 299 is
// 296.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

bool RenderTexture::Create() {
    if (created_) return true;
    constexpr int kMaxSide = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogWarning("render texture " + name + ": size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is out of range");
        return false;
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        Debug::LogWarning("render texture " + name + ": depth " + std::to_string(depth) +
                          " is not 0, 16, 24 or 32");
        return false;
    }
    if (isPowerOfTwo && !(PowerOfTwo(width) && PowerOfTwo(height))) {
        Debug::LogWarning("render texture " + name + ": " + std::to_string(width) + "x" +
                          std::to_string(height) + " is not a power of two");
        return false;
    }
    created_ = true;
    ++generation_;
    return true;
}
