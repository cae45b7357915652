// The folder lock on Windows: LockFileEx on a lock file of the game's in the folder, as a folder
// itself cannot be locked there. The file stays (removing it would race the next game's lock).
#include "platform/file_lock.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace rt {

FolderLock::FolderLock(const std::string& folder) {
    const HANDLE h = CreateFileW(widen(folder + "\\nightacre.lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at))
        handle_ = reinterpret_cast<std::intptr_t>(h);
    else
        CloseHandle(h);
}

FolderLock::~FolderLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_)); // closing lets go of the lock
}

} // namespace rt
