// Files by UTF-8 name: whole reads through the standard library's paths, C files through the
// platform's opener.
#include "base/files.h"

#include <fstream>
#include <iterator>

namespace rt {
namespace {

std::FILE* standard_open(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }
FileOpener g_opener = standard_open;

} // namespace

bool read_file_bytes(const std::string& name, std::string& out) {
    std::ifstream f(utf8_path(name), std::ios::binary);
    if (!f) return false;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return false;
    out = std::move(bytes);
    return true;
}

std::FILE* file_open(const std::string& name, const char* mode) { return g_opener(name, mode); }
void file_opener_set(FileOpener opener) { g_opener = opener ? opener : standard_open; }

} // namespace rt
