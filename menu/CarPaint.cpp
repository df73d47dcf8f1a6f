/*
 * Turns a colour into preference text and back, and tells which car the stored paint belongs to.
 * Encoding lays the channels out as bytes and wraps them in Base64; decoding runs backwards with a
 * check at each stage, and text that fails one ends as no colour. The class holds no state: it all
 * lives in PrefsManager. The Stored readers ignore the owner, so a caller has to ask EditableBy or
 * WornBy itself.
 */
#include "menu/CarPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/PrefsManager.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read out as four 6-bit indexes. Bytes past the end count as 0
        // here and show as '=' below: a lone byte 0x01 gives n = 0x010000 and the text "AQ==".
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// False for anything but padded standard Base64.
bool FromBase64(std::string_view text, std::vector<uint8_t>& out) {
    if (text.size() % 4 != 0) return false;
    auto value = [](char c) -> int {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also matches the alphabet's terminating zero, so '\0' has to be refused
        // separately or it would read as 64.
        return c != '\0' && at ? static_cast<int>(at - kAlphabet) : -1;
    };
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return false;  // nothing after padding
            v[k] = value(c);
            if (v[k] < 0) return false;
        }
        const uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                           (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

void PutFloat(std::vector<uint8_t>& bytes, float f) {
    uint32_t u;
    // memcpy takes the float's bits without breaking aliasing rules; the shifts put the low byte
    // first on any machine.
    std::memcpy(&u, &f, sizeof u);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

float GetFloat(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t{bytes[at + static_cast<size_t>(k)]} << (8 * k);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
}  // namespace

// 1 + 4 * 4 = 17 bytes make six groups, the last with two bytes, so the text has 24 characters and
// ends in one '='.
std::string CarPaint::EncodeColor(Color c) {
    std::vector<uint8_t> bytes{0};
    for (float f : {c.r, c.g, c.b, c.a}) PutFloat(bytes, f);
    return ToBase64(bytes);
}

std::optional<Color> CarPaint::DecodeColor(std::string_view key, std::string_view text) {
    std::vector<uint8_t> bytes;
    if (!FromBase64(text, bytes) || bytes.empty() || (bytes.size() - 1) % 4 != 0) {
        Debug::LogError(std::string(key) + " holds corrupt data; it reads as no colour");
        return std::nullopt;
    }
    if (bytes[0] != 0) {
        Debug::LogError(std::string(key) + " is not a float array");
        return std::nullopt;
    }
    // Shorter arrays of whole floats pass the length check above, and the reads below reach byte
    // 16.
    if (bytes.size() < 17) return std::nullopt;
    std::array<float, 4> ch{};
    for (size_t i = 0; i < 4; ++i) {
        ch[i] = GetFloat(bytes, 1 + 4 * i);
        // Tested before the clamp, which would let a NaN through and turn infinity into an
        // ordinary 0 or 1.
        if (!std::isfinite(ch[i])) {
            Debug::LogWarning(std::string(key) +
                              " holds a channel that is not a number; it reads as no colour");
            return std::nullopt;
        }
        ch[i] = std::clamp(ch[i], 0.0f, 1.0f);
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::optional<Color> CarPaint::StoredCarColor() {
    if (!PrefsManager::HasCarColor()) return std::nullopt;
    return DecodeColor("CarColor", PrefsManager::CarColor());
}

std::optional<Color> CarPaint::StoredDecalColor() {
    if (!PrefsManager::HasDecalColor()) return std::nullopt;
    return DecodeColor("DecalColor", PrefsManager::DecalColor());
}

void CarPaint::StoreCarColor(Color c) { PrefsManager::SetCarColor(EncodeColor(c)); }
void CarPaint::StoreDecalColor(Color c) { PrefsManager::SetDecalColor(EncodeColor(c)); }

// An empty table also yields 0, so the caller must rule that out before indexing.
int CarPaint::CheckedIndex(int value, std::size_t count, std::string_view what) {
    if (value >= 0 && static_cast<std::size_t>(value) < count) return value;
    Debug::LogWarning(std::string(what) + " " + std::to_string(value) + " is not one of the " +
                      std::to_string(count) + "; using 0");
    return 0;
}

// A negative owner means unclaimed paint. With owner 2, car 3 may not edit; with owner -1 it may,
// though WornBy is still false for it.
bool CarPaint::EditableBy(int carNumber) {
    const int owner = PrefsManager::PaintedCar();
    return owner < 0 || owner == carNumber;
}

bool CarPaint::WornBy(int carNumber) { return PrefsManager::PaintedCar() == carNumber; }

void CarPaint::Dress(const std::vector<Ref<MeshRenderer>>& parts, const std::shared_ptr<Material>& finish) {
    for (const auto& ref : parts)
        if (auto* mr = ref.get()) {
            // Only slot 0 changes. The parts share one finish, so a colour set on it later shows
            // on all of them.
            if (mr->materials.empty())
                mr->materials.push_back(finish);
            else
                mr->materials.front() = finish;
        }
}
