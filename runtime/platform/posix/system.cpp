// The system calls of Linux and other POSIX systems (the browser's too): file names are bytes, taken
// as they are.
#include "platform/system.h"

#include <fcntl.h>
#if defined(__linux__)
#include <sched.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/userfiles.h"

namespace rt {

const char* const kUserFolderName = "nightacre";

namespace {

// A signal can interrupt an open before it finishes (EINTR), so the call is repeated until it
// succeeds or fails for another reason. O_CLOEXEC is added here for every caller, so a program
// started by this process does not inherit the descriptor.
int open_retrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Unset, empty and relative values all come back as "", so callers need only one test.
std::string absolute_env(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

} // namespace

int sys_open_write(const std::string& path) {
    return open_retrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}
int sys_open_read(const std::string& path) { return open_retrying(path, O_RDONLY); }

int sys_open_new_beside(const std::string& path, std::string& made) {
    std::string tmpl = path + ".XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    fchmod(fd, 0644); // as any other file the player makes, not mkstemp's private 0600
    made = name.data();
    return fd;
}

bool sys_sync(int fd) { return fsync(fd) == 0; }
// rename puts the new file in place of an old one in a single step, but only within one file
// system; a name made by sys_open_new_beside is in the same folder as its target.
bool sys_replace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
bool sys_remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

PathKind sys_path_kind(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to nothing counts as Missing. Other failures, such as a folder
    // that may not be searched, give Unknown.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

bool sys_may_write(const std::string& path, bool folder) {
    // Making or renaming entries in a folder takes search permission as well as write permission.
    return ::access(path.c_str(), folder ? W_OK | X_OK : W_OK) == 0;
}

int sys_open_read_now(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one; O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    return open_retrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

PathKind sys_open_kind(int fd, long long& size, std::string& what) {
    struct stat st;
    // Asking the descriptor rather than the path describes the very file that was opened, even if
    // the name has since been given to another.
    if (::fstat(fd, &st) != 0) return PathKind::Unknown;
    size = (long long)st.st_size;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    what = S_ISFIFO(st.st_mode)                         ? "a pipe"
           : S_ISSOCK(st.st_mode)                       ? "a socket"
           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                        : "not a regular file";
    return PathKind::Other;
}

bool sys_read_only(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    // access lets root write whatever the mode says, so the bits are looked at first: a 0444 file
    // is read-only for root too.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void sys_keep_permissions(int fd, const std::string& like) {
    struct stat st;
    if (::stat(like.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
}

std::string sys_program_path() {
#ifdef __EMSCRIPTEN__
    // Under node the process is node itself; the program is its .js file, which argv[0] names.
    return "";
#endif
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

// Relative XDG values are ignored, as the rules say.
std::string sys_user_folder(UserDir dir) {
    std::string base = absolute_env(dir == UserDir::Config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (!base.empty()) return base;
    std::string home = absolute_env("HOME");
    if (home.empty()) return "";
    return home + (dir == UserDir::Config ? "/.config" : "/.local/share");
}

double sys_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void sys_start(int&, char**&) {}
void sys_say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
int sys_stop(int status, bool) { return status; }

int sys_usable_cpus() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser's build runs on one thread, so its page needs no cross-origin isolation.
    return 1;
#endif
#if defined(__linux__)
    // A set big enough for any machine, as the kernel may count more CPUs than CPU_SETSIZE.
    constexpr int kMostCpus = 4096;
    if (cpu_set_t* set = CPU_ALLOC(kMostCpus)) {
        // The size is in bytes: 4096 CPUs at one bit each take 512.
        const std::size_t size = CPU_ALLOC_SIZE(kMostCpus);
        CPU_ZERO_S(size, set);
        // This counts the CPUs the process may run on, not those fitted: held to 2 of 16, it gets
        // 2. A failure gives 0 and falls through to the count below.
        const int n = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (n > 0) return n;
    }
#endif
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace rt
