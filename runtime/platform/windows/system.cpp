// The system calls of Windows: every file name is turned from UTF-8 into UTF-16 and handed to the
// wide calls, so a player named Zoë or 山田 keeps settings like anyone else.
#include "platform/system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>

#include "platform/userfiles.h"
#include "platform/windows/wide.h"

namespace rt {

// Answers file, folder and process questions through the C runtime's wide calls and Win32. Paths
// pass through widen() on the way in and narrow() on the way out. The C runtime calls set errno
// themselves, while the file functions built on Win32 translate GetLastError() into it, so callers
// can read one kind of error after a failure. A new file from sys_open_new_beside can be flushed
// with sys_sync and then moved over its target with sys_replace.
const char* const kUserFolderName = "Nightacre";

namespace {

// Returns false so that it can end a return expression. Call it straight after the failing call,
// since a later Windows call may overwrite the last error.
bool failed_with_last_error() {
    errno = errno_from_windows(GetLastError());
    return false;
}

} // namespace

int sys_open_write(const std::string& path) {
    // _O_BINARY keeps line feeds from becoming CR LF, and _O_NOINHERIT keeps child processes from
    // holding the file open.
    return _wopen(widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

int sys_open_read(const std::string& path) {
    return _wopen(widen(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int sys_open_new_beside(const std::string& path, std::string& made) {
    // A name from the process, the time and a count; taken only if no file has it yet.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The shift binds before the xor, so the process id fills the upper half and the tick
        // count the lower.
        const unsigned long long stamp = GetTickCount64() ^ (unsigned long long)GetCurrentProcessId() << 32;
        const std::string name =
            path + "." + std::to_string(stamp % 1000000007ull) + "-" + std::to_string(++counter);
        // _O_EXCL makes the existence check and the creation one step, so two processes cannot
        // both take a name.
        int fd = _wopen(widen(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            made = name;
            return fd;
        }
        // Only a name already taken is worth another try; a full disk or a denied folder would
        // fail each time. After 100 taken names errno is still EEXIST.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool sys_sync(int fd) { return _commit(fd) == 0; }

bool sys_replace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy, so
    // both names must be on one volume. Write-through holds the return until the move is on the
    // disk.
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failed_with_last_error();
}

bool sys_remove(const std::string& path) {
    return DeleteFileW(widen(path).c_str()) || failed_with_last_error();
}

PathKind sys_path_kind(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        errno = errno_from_windows(error);
        // Only these two errors prove that nothing is there. Others, such as access denied, leave
        // the question open and give Unknown.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                              : PathKind::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Other : PathKind::File;
}

bool sys_may_write(const std::string& path, bool folder) {
    if (!folder) {
        const DWORD attributes = GetFileAttributesW(widen(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return failed_with_last_error();
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            errno = EACCES;
            return false;
        }
        return true;
    }
    // Folders' permissions are lists of rules: making a file there is the one sure answer.
    const std::wstring probe =
        widen(path) + L"\\.nightacre-write-check-" + std::to_wstring(GetCurrentProcessId());
    // CREATE_NEW never touches an existing file, and delete-on-close makes CloseHandle remove the
    // probe, even if the process dies first.
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed_with_last_error();
    CloseHandle(h);
    return true;
}

int sys_open_read_now(const std::string& path) { return sys_open_read(path); } // nothing waits here

// Asks the open descriptor, not a path, so a rename in between cannot change the answer. `what` is
// filled only for Other, and `size` is left alone when the query fails.
PathKind sys_open_kind(int fd, long long& size, std::string& what) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) return PathKind::Unknown;
    size = (long long)st.st_size;
    const unsigned type = st.st_mode & _S_IFMT;
    if (type == _S_IFREG) return PathKind::File;
    if (type == _S_IFDIR) return PathKind::Folder;
    what = type == _S_IFIFO ? "a pipe" : type == _S_IFCHR ? "a device" : "not a regular file";
    return PathKind::Other;
}

bool sys_read_only(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    // A path whose attributes cannot be read, a missing one included, counts as not read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void sys_keep_permissions(int, const std::string&) {} // a new file takes its folder's permissions

std::string sys_program_path() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (n == 0) return "";
        // A name that fits returns its length without the terminator, so n stays below the size. A
        // truncated one returns the full size: 260 of 260 means another round with 520.
        if (n < name.size()) {
            name.resize(n);
            return narrow(name);
        }
        name.resize(name.size() * 2); // a long path: try again with room for it
    }
}

std::string sys_user_folder(UserDir) {
    PWSTR folder = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        out = narrow(folder);
    // Needed after a failure too; freeing null does nothing.
    CoTaskMemFree(folder);
    return out;
}

double sys_cpu_seconds() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        // FILETIME counts units of 100 nanoseconds in two halves: high 0 and low 25,000,000 make
        // 2.5 seconds.
        return double((unsigned long long)t.dwHighDateTime << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

int sys_usable_cpus() {
    DWORD_PTR mine = 0, all = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &all) && mine != 0) {
        int n = 0;
        // Each round clears the lowest set bit, so the rounds count the processors allowed: 1011
        // goes to 1010, 1000, then 0, giving 3.
        for (; mine; mine &= mine - 1) ++n;
        return n;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return int(info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1);
}

} // namespace rt
