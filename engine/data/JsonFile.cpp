#include "engine/data/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>

namespace engine {

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a designer can find.
        size_t line = 1, col = 1;
        const size_t upto = std::min(static_cast<size_t>(e.byte), text.size());
        for (size_t i = 0; i + 1 < upto; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        if (error) {
            std::string what = e.what();
            if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
            *error = fileName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
        }
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), file.string(), error);
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string* error) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        if (error) *error = tmp.string() + ": cannot be written";
        return false;
    }
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
            if (error) *error = tmp.string() + ": write failed";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::remove(tmp.c_str());
        if (error) *error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace engine
