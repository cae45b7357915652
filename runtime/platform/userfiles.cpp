// The player's files: XDG folders, whole-file reads, and replacement by write-then-rename.
#include "platform/userfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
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

namespace rt {
namespace {

bool g_writable = false;

std::string absolute_env(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

} // namespace

std::string userfile_path(UserDir dir, const std::string& name) {
    std::string base = absolute_env(dir == UserDir::Config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = absolute_env("HOME");
        if (home.empty()) return "";
        base = home + (dir == UserDir::Config ? "/.config" : "/.local/share");
    }
    return base + "/nightacre/" + name;
}

bool userfile_read(const std::string& path, std::string& out, bool& missing) {
    std::error_code ec;
    missing = !std::filesystem::exists(path, ec) && !ec;
    std::ifstream f(path, std::ios::binary);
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
    fs::path p(path);
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + p.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write in " + p.parent_path().string() + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, 0644);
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
    if (!err && fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(name.data(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(name.data());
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
