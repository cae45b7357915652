// Files by name: names are UTF-8 text throughout the game, made into paths that every system's file
// calls understand (Windows's take UTF-16), so a folder named Zoë or 山田 opens like any other.
#pragma once

#include <cstdio>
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

// A C file by UTF-8 name, as std::fopen opens it (null with errno set on failure). The C library
// takes names in the system's own encoding, which on Windows is not UTF-8, so the platform gives an
// opener of its own at start; until then this is std::fopen.
std::FILE* file_open(const std::string& name, const char* mode);
using FileOpener = std::FILE* (*)(const std::string& name, const char* mode);
void file_opener_set(FileOpener opener);

} // namespace rt
