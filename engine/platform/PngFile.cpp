#include "engine/platform/PngFile.h"

#include <string>

#include "engine/data/JsonFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool PngFile::WriteRgb(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() < pixels * 4) {
        if (error) *error = file.string() + ": no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    // Encoded in memory, then written as every file the game writes: stb's own writer
    // does not look at what its writes return, so a full disk would pass for success.
    std::string png;
    auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<const char*>(data), size); };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = file.string() + ": cannot encode the PNG file";
        return false;
    }
    std::string why;
    if (!WriteFileAtomically(file, png, &why)) {
        if (error) *error = "cannot write the screenshot: " + why;
        return false;
    }
    return true;
}

} // namespace engine
