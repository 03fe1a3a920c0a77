/*
 * Strips the alpha from an RGBA buffer and has stb encode the remaining three channels as a PNG.
 */
#include "engine/platform/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool PngFile::WriteRgb(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A negative side wraps to a huge count above, but is refused here before that count is used.
    if (width <= 0 || height <= 0 || rgba.size() < pixels * 4) {
        if (error) *error = file.string() + ": no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = file.string() + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace engine
