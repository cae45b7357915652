// Checked output files: up-front checks, line files cut back to whole lines, PNGs written whole.
#include "platform/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/files.h"
#include "draw/png.h"
#include "platform/options.h"
#include "platform/system.h"

namespace rt {
namespace {

// Flush threshold, not a cap: a line is appended whole before the size is tested, so the buffer
// can exceed 65536 bytes by up to that line.
constexpr std::size_t kLineBuffer = 1 << 16;

// Writes all of `data` to `fd`; returns the bytes written, which are fewer than asked on failure
// (errno says why).
std::size_t write_all(int fd, const char* data, std::size_t size) {
    // One write may take only part of the data, so the loop resumes at the first unwritten byte; a
    // signal that interrupts it is no failure.
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and callers build their message from errno, so
            // it is given a reason here.
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

} // namespace

std::string file_error(const std::string& what, const std::string& path, int err) {
    return "cannot write the " + what + " " + path + ": " + std::strerror(err);
}

std::string output_problem(const std::string& what, const std::string& path) {
    // The system's own answer, not std::filesystem's: a folder that cannot be searched must say
    // "Permission denied", not look as if it were missing.
    switch (sys_path_kind(path)) {
    case PathKind::Folder:
        return file_error(what, path, EISDIR);
    case PathKind::File:
    case PathKind::Other:
        // An existing target is judged by its own permission; its folder is looked at only when
        // the target is missing.
        return sys_may_write(path, false) ? "" : file_error(what, path, errno);
    case PathKind::Unknown:
        return file_error(what, path, errno);
    case PathKind::Missing:
        break;
    }
    const std::filesystem::path parent = utf8_path(path).parent_path();
    // A bare name such as run.jsonl has an empty parent path, so the current folder is checked
    // instead.
    const std::string dir = parent.empty() ? std::string(".") : path_utf8(parent);
    const std::string folder = "cannot write the " + what + " " + path + ": its folder " + dir;
    switch (sys_path_kind(dir)) {
    case PathKind::Missing:
        return folder + " does not exist";
    case PathKind::Unknown:
        return folder + ": " + std::strerror(errno);
    case PathKind::File:
    case PathKind::Other:
        return file_error(what, path, ENOTDIR);
    case PathKind::Folder:
        break;
    }
    if (!sys_may_write(dir, true)) return folder + ": " + std::strerror(errno);
    return "";
}

std::string first_output_problem(const Options& o) {
    std::vector<std::pair<const char*, std::string>> outputs = {{"state dump", o.dump},
                                                                {"recording", o.record},
                                                                {"audio recording", o.audio_out},
                                                                {"contact sheet", o.asset_sheet}};
    // An empty path means the option was not given and is skipped below; screenshots come last, so
    // a bad dump path is reported before them.
    for (const auto& [file, at] : o.screenshots) outputs.push_back({"screenshot", file});
    for (const auto& [what, path] : outputs)
        if (!path.empty())
            if (std::string problem = output_problem(what, path); !problem.empty()) return problem;
    return "";
}

bool read_input_file(const std::string& what, const std::string& path, std::string& out, std::string& error) {
    auto fail = [&](int err) {
        error = "cannot read the " + what + " " + path + ": " + std::strerror(err);
        return false;
    };
    int fd = sys_open_read(path);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(err);
    }
    // Cleared only once the file is open, so a refused path leaves `out` as it was, while a read
    // that fails later leaves the part read so far.
    out.clear();
    char buf[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may change errno.
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return true;
}

LineFile::~LineFile() {
    std::string ignored;
    // A destructor cannot report a failed last write, so whoever needs to know calls close first.
    close(ignored);
}

bool LineFile::open(const std::string& what, const std::string& path, std::string& error) {
    std::string ignored;
    // Reopening finishes the previous file first, and its error is lost; the state is then reset
    // so that ok() speaks for the new file alone.
    close(ignored);
    what_ = what, path_ = path, buf_.clear(), error_.clear(), on_disk_ = 0;
    fd_ = sys_open_write(path);
    if (fd_ < 0) {
        error = file_error(what, path, errno);
        return false;
    }
    return true;
}

void LineFile::line(std::string_view text) {
    if (fd_ < 0 || !ok()) return;
    buf_.append(text);
    buf_ += '\n';
    if (buf_.size() >= kLineBuffer) flush();
}

void LineFile::flush() {
    if (fd_ < 0 || !ok() || buf_.empty()) return;
    std::size_t done = write_all(fd_, buf_.data(), buf_.size());
    if (done < buf_.size()) {
        // The message is built before ftruncate, which may overwrite errno.
        error_ = file_error(what_, path_, errno);
        // Keep only whole lines: cut the file back to the end of the last line that arrived whole.
        std::size_t whole = 0;
        if (done > 0) {
            // If "ab\ncd\n" stops after 4 bytes, the search back from index 3 finds the newline at
            // 2, so 3 bytes count as whole and the stray "c" is cut.
            std::size_t nl = buf_.rfind('\n', done - 1);
            whole = nl == std::string::npos ? 0 : nl + 1;
        }
        on_disk_ += (long long)whole;
        // A device such as /dev/full cannot be cut; what it holds is the device's business.
        if (::ftruncate(fd_, off_t(on_disk_)) != 0) errno = 0;
    } else {
        // line() adds text and newline before it flushes, so a full write ends on a line end and
        // this total is a valid place to cut back to.
        on_disk_ += (long long)done;
    }
    buf_.clear();
}

bool LineFile::close(std::string& error) {
    if (fd_ < 0) {
        // Closing again repeats the stored error; a file never opened closes as a success.
        if (!ok()) error = error_;
        return ok();
    }
    flush();
    // Some write errors surface only at close; an earlier error is kept, since it is the cause.
    if (::close(fd_) != 0 && ok()) error_ = file_error(what_, path_, errno);
    fd_ = -1;
    if (!ok()) error = error_;
    return ok();
}

bool write_png(const PngPixels& pixels, const std::string& what, const std::string& path,
               std::string& error) {
    std::string png, why;
    // Encoding comes before opening, so a picture that cannot be encoded leaves the file at `path`
    // untouched.
    if (!png_encode(pixels.argb, pixels.w, pixels.h, pixels.pitch, png, why)) {
        error = "cannot write the " + what + " " + path + ": " + why;
        return false;
    }
    int fd = sys_open_write(path);
    if (fd < 0) {
        error = file_error(what, path, errno);
        return false;
    }
    int err = 0;
    if (write_all(fd, png.data(), png.size()) < png.size()) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return true;
    error = file_error(what, path, err);
    // Only an ordinary file is removed; a path of another kind stays.
    if (sys_path_kind(path) == PathKind::File) {
        sys_remove(path);
        error += " (the unfinished file is removed)";
    }
    return false;
}

} // namespace rt
