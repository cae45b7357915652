// The player's files: their folders, whole-file reads, and replacement by write-then-rename.
#include "platform/userfiles.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/files.h"
#include "platform/system.h"

namespace rt {
namespace {

bool g_writable = false;

} // namespace

std::string userfile_path(UserDir dir, const std::string& name) {
    const std::string base = sys_user_folder(dir);
    return base.empty() ? "" : path_utf8(utf8_path(base) / kUserFolderName / utf8_path(name));
}

bool userfile_read(const std::string& path, std::string& out, bool& missing) {
    std::error_code ec;
    missing = !std::filesystem::exists(utf8_path(path), ec) && !ec;
    std::ifstream f(utf8_path(path), std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return false;
    out = ss.str();
    return true;
}

bool userfile_write(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = utf8_path(path);
    const std::string folder = path_utf8(p.parent_path());
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + folder + ": " + ec.message();
        return false;
    }
    std::string name;
    int fd = sys_open_new_beside(path, name);
    if (fd < 0) {
        error = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    int err = 0;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        data += n, left -= std::size_t(n);
    }
    // On disk before the rename, so the new name never points at a file that is not all there.
    if (!err && !sys_sync(fd)) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && !sys_replace(name, path)) err = errno;
    if (err) {
        sys_remove(name);
        error = "cannot write " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

bool parse_key_values(const std::string& text, KeyValues& out, std::string& why) {
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    auto trim = [](std::string v) {
        const char* ws = " \t\r";
        v.erase(0, v.find_first_not_of(ws));
        v.erase(v.find_last_not_of(ws) + 1);
        return v;
    };
    while (std::getline(in, line)) {
        ++lineno;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
        if (key.empty() || line.size() > 200) {
            why = "line " + std::to_string(lineno) + " is not `key = value`";
            return false;
        }
        out.emplace_back(key, trim(line.substr(eq + 1)));
    }
    return true;
}

std::string exact_number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

bool read_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool read_number_in(const std::string& text, double lo, double hi, double& out) {
    double d = 0;
    if (!read_number(text, d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

void userfiles_set_writable(bool on) { g_writable = on; }
bool userfiles_writable() { return g_writable; }

} // namespace rt
