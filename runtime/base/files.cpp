// Reading whole files by UTF-8 name.
#include "base/files.h"

#include <fstream>
#include <iterator>

namespace rt {

bool read_file_bytes(const std::string& name, std::string& out) {
    std::ifstream f(utf8_path(name), std::ios::binary);
    if (!f) return false;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return false;
    out = std::move(bytes);
    return true;
}

} // namespace rt
