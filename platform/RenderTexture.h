#pragma once
// A texture a camera draws into. A plain object the game owns through a
// shared_ptr; cameras hold it weakly, so dropping it ends its use everywhere.
// Create() allocates it (on the GPU, in the desktop front end), Release()
// frees it; the front end reads the settings at Create(), so change them
// while it is released.
#include <string>

enum class RenderTextureFormat { ARGB32, Depth, ARGBHalf, Default, RGB565, R8 };

class RenderTexture {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h, int depthBits, RenderTextureFormat f = RenderTextureFormat::Default)
        : width(w), height(h), depth(depthBits), format(f) {}
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;
    int width = 256;
    int height = 256;
    int depth = 24;  // depth buffer bits: 0, 16, 24 or 32
    RenderTextureFormat format = RenderTextureFormat::Default;
    // A power-of-two size is wanted (mip maps, wrapping); Create() checks it.
    bool isPowerOfTwo = false;
    // Not written out with the scene.
    bool dontSave = false;

    // False, with a warning, for a size or depth it cannot have.
    bool Create();
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }
    // Grows with each successful Create(): the front end re-allocates on change.
    int generation() const { return generation_; }

private:
    bool created_ = false;
    int generation_ = 0;
};
