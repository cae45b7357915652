// Every test process starts with empty settings and best-results folders of its own (and the game
// binaries the tests start inherit them), so no test reads or writes the player's real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FreshUserDirs : public testing::Environment {
  public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "na_user_XXXXXX").string();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr) << "cannot make a folder for the test's settings";
        base_ = name.data();
        setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base_ + "/data").c_str(), 1);
        setenv("HOME", (base_ + "/home").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!base_.empty()) std::filesystem::remove_all(base_, ec);
    }

  private:
    std::string base_;
};

[[maybe_unused]] testing::Environment* const kFresh = testing::AddGlobalTestEnvironment(new FreshUserDirs);

} // namespace
