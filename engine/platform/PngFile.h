#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// PNG images written through stb.
class PngFile {
public:
    // Writes RGBA rows, top row first, as an opaque RGB picture. On failure returns
    // false and sets `error` to the file and what went wrong.
    static bool WriteRgb(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error = nullptr);
};

} // namespace engine
