// The folder lock on Linux: flock on the folder itself, so no lock file is left beside the player's.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace rt {

FolderLock::FolderLock(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int r;
    do r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    if (r != 0)
        ::close(fd);
    else
        handle_ = fd;
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::close(int(handle_)); // closing lets go of the lock
}

} // namespace rt
