// Captures what the code under test writes to stderr, through a file in the test temp folder: gtest's
// own capture always uses /tmp, and a package build's tests must not write outside the build tree.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

class StderrCapture {
  public:
    StderrCapture() : path_(testing::TempDir() + "na_stderr_" + std::to_string(getpid())) {
        std::fflush(stderr);
        saved_ = dup(fileno(stderr));
        if (std::FILE* f = std::freopen(path_.c_str(), "w", stderr); !f)
            ADD_FAILURE() << "cannot capture stderr";
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() { release(); }

    // Stops capturing and returns what was written.
    std::string text() {
        release();
        std::ifstream f(path_);
        std::stringstream s;
        s << f.rdbuf();
        std::remove(path_.c_str());
        return s.str();
    }

  private:
    void release() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, fileno(stderr));
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};
