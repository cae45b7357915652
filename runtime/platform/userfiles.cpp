// The player's files: their folders, bounded reads of regular files, links followed, and replacement
// by write-then-rename.
#include "platform/userfiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/files.h"
#include "platform/system.h"

#ifdef __EMSCRIPTEN__
#include "platform/web.h"
#endif

namespace rt {
namespace {

namespace fs = std::filesystem;

// Starts false, so a run that never calls userfiles_set_writable() counts as not writable.
// userfile_write() does not look at it: the caller has to ask first.
bool g_writable = false;

const char* const kTooLarge = "it is larger than 64 KiB";

} // namespace

std::string userfile_path(UserDir dir, const std::string& name) {
    const std::string base = sys_user_folder(dir);
    return base.empty() ? "" : path_utf8(utf8_path(base) / kUserFolderName / utf8_path(name));
}

// `why` doubles as the success flag: each check that fails fills it, and an empty one at the end
// means Read. It is not cleared here, so it must come in empty.
UserRead userfile_read(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    const int fd = sys_open_read_now(path);
    if (fd < 0) {
        if (errno == ENOENT) return UserRead::Missing;
        why = std::strerror(errno);
        return UserRead::Refused;
    }
    long long size = 0;
    std::string what;
    const PathKind kind = sys_open_kind(fd, size, what);
    if (kind == PathKind::Folder) why = "it is a folder";
    if (kind == PathKind::Other) why = "it is " + what;
    if (kind == PathKind::Unknown) why = std::strerror(errno);
    if (kind == PathKind::File && size > (long long)kUserFileMost) why = kTooLarge;
    // Never more than the limit, even if the file grows while it is read.
    char buf[4096];
    // `<=` lets the loop go on at exactly the limit: after 65536 bytes one more read tells the end
    // of the file (accepted) from a longer file, which stops at 69632 bytes at most and is refused
    // below.
    while (why.empty() && out.size() <= kUserFileMost) {
        const auto n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
    }
    if (why.empty() && out.size() > kUserFileMost) why = kTooLarge;
    ::close(fd);
    if (why.empty()) return UserRead::Read;
    // A read that failed midway leaves no partial text with the caller.
    out.clear();
    return UserRead::Refused;
}

std::string userfile_target(const std::string& path) {
    fs::path p = utf8_path(path);
    std::error_code ec;
    // As the system does: a chain of more than 40 links is a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the folder that holds it, not from the working directory:
        // /a/cfg linking to ../b/cfg gives /a/../b/cfg, normalised below to /b/cfg.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return path_utf8(p.lexically_normal());
}

std::string userfile_write_problem(const std::string& target) {
    switch (sys_path_kind(target)) {
    case PathKind::Folder:
        return "it is a folder";
    case PathKind::Other:
        return "it is not a regular file";
    case PathKind::File:
        return sys_read_only(target) ? "it is read-only" : "";
    // A missing file can be created, and where the system cannot tell, userfile_write() reports
    // whatever fails.
    default:
        return "";
    }
}

// `target` should have been through userfile_target(), as renaming over a link replaces the link
// itself.
bool userfile_write(const std::string& target, const std::string& text, std::string& error) {
    std::error_code ec;
    const fs::path p = utf8_path(target);
    const std::string folder = path_utf8(p.parent_path());
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + folder + ": " + ec.message();
        return false;
    }
    std::string name;
    int fd = sys_open_new_beside(target, name);
    if (fd < 0) {
        error = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    // Before any text is written, so private contents are not readable by others even for a
    // moment.
    sys_keep_permissions(fd, target);
    int err = 0;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const auto n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno; EIO gives the failure a reason and the loop an
            // end.
            err = n < 0 ? errno : EIO;
            break;
        }
        // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next pass.
        data += n, left -= std::size_t(n);
    }
    // On disk before the rename, so the new name never points at a file that is not all there.
    if (!err && !sys_sync(fd)) err = errno;
    // Closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && !sys_replace(name, target)) err = errno;
    if (err) {
        // The old file is still in place; only the new one goes. `err` holds the reason, since
        // this call may change errno.
        sys_remove(name);
        error = "cannot write " + target + ": " + std::strerror(err);
        return false;
    }
#ifdef __EMSCRIPTEN__
    web_files_changed(); // into the browser's storage, so the change outlives the page
#endif
    return true;
}

void userfiles_set_writable(bool on) { g_writable = on; }
bool userfiles_writable() { return g_writable; }

} // namespace rt
