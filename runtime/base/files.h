// Files by name: names are UTF-8 text throughout the game, made into paths that every system's file
// calls understand (Windows's take UTF-16), so a folder named Zoë or 山田 opens like any other.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

inline std::filesystem::path utf8_path(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string path_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The whole file as bytes; false when it cannot be read.
bool read_file_bytes(const std::string& name, std::string& out);

} // namespace rt
