/*
 * Reads the framebuffer back as tightly packed RGB bytes, reverses the order of the rows and hands
 * them to stb to encode as a PNG.
 */
#include "app/desktop/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "app/desktop/Gl.h"

bool SaveScreenshot(const std::string& path, int width, int height, std::string& why) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // GL's default pads each row to a multiple of four bytes: a width of 5 would take 16 bytes a
    // row instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; a PNG's top down.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}
