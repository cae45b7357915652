// An advisory lock that two games running at once take before one of them rewrites a file of the
// player's, so neither writes over what the other has just saved. Each system offers its own
// (platform/posix/ and platform/windows/); the browser runs one game at a time.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Holds the lock on `folder` from construction until destruction, waiting for another holder to let
// go. Where the system cannot lock (a network share without locks, say), nothing is held and the
// save goes ahead as it would alone.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return handle_ != -1; }

  private:
    std::intptr_t handle_ = -1; // the system's handle on the lock, -1 while none is held
};

} // namespace rt
