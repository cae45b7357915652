// Every test process readies the system layer first, as the game does at start: on Windows that
// makes C files open by UTF-8 name (on Linux there is nothing to do).
#include <gtest/gtest.h>

#include "platform/system.h"

namespace {

class SystemStart : public testing::Environment {
  public:
    void SetUp() override {
        int argc = 0;
        char** argv = nullptr;
        rt::sys_start(argc, argv);
    }
};

[[maybe_unused]] testing::Environment* const kStarted = testing::AddGlobalTestEnvironment(new SystemStart);

} // namespace
