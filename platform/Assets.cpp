/*
 * Keeps one library per asset type and hands out assets by name, making each on first request, and
 * replaces texture pixels.
 */
#include "platform/Assets.h"

#include <map>
#include <memory>

namespace {
template <class T>
std::map<std::string, std::unique_ptr<T>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<T>, std::less<>> lib;
    return lib;
}
// `init` runs only for a new asset, so the sizes or length passed with a known name are ignored.
template <class T, class Init>
T* GetOrMake(std::string_view name, Init init) {
    auto& lib = Library<T>();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second.get();
    auto a = std::make_unique<T>();
    a->name = std::string(name);
    init(*a);
    T* raw = a.get();
    lib.emplace(std::string(name), std::move(a));
    return raw;
}
}  // namespace

AudioClip* AudioClip::Named(std::string_view name, float length) {
    return GetOrMake<AudioClip>(name, [&](AudioClip& c) { c.length = length; });
}
Sprite* Sprite::Named(std::string_view name, Vector2 size) {
    return GetOrMake<Sprite>(name, [&](Sprite& s) { s.size = size; });
}
Texture* Texture::Named(std::string_view name, int w, int h) {
    return GetOrMake<Texture>(name, [&](Texture& t) {
        t.width = w;
        t.height = h;
    });
}

void Texture::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
    width = w;
    height = h;
    pixels = std::move(rgba);
    // A 2 by 2 texture needs 2 * 2 * 4 = 16 bytes; with another count the pixels are dropped, but
    // the new size stays and the version still rises.
    if (!hasPixels()) pixels.clear();
    ++version;
}
