// Output files the command line asks for, on a full disk, a full device, a bad path and a read-only
// folder: the run says which file and why, exits non-zero, and leaves what was written readable.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/wav.h"
#include "run_command.h"

namespace {

namespace fs = std::filesystem;

Outcome game(const std::string& args) { return run_command(std::string(NA_GAME_BINARY) + " " + args); }

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each output flag with the arguments that make the run write it.
struct Output {
    const char* label;
    std::string flag; // followed by the file
    std::string extra;
};
const std::vector<Output>& outputs() {
    static const std::vector<Output> all = {
        {"state dump", "--dump", ""},
        {"recording", "--record", ""},
        {"audio recording", "--audio-out", ""},
        {"screenshot", "--screenshot", "--screenshot-at 2"},
    };
    return all;
}

class Outputs : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("na_outputs_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (mounted_) umount(tiny().c_str());
        fs::remove_all(dir_);
    }
    fs::path tiny() const { return dir_ / "tiny"; }
    // A 512 KiB disk of its own, when this process may mount one.
    bool mount_tiny() {
        if (in_package_build() || geteuid() != 0) return false;
        fs::create_directories(tiny());
        mounted_ = mount("tmpfs", tiny().c_str(), "tmpfs", 0, "size=512k") == 0;
        return mounted_;
    }
    fs::path dir_;
    bool mounted_ = false;
};

TEST_F(Outputs, AFullDeviceIsReportedWithTheFileAndTheReason) {
    for (const auto& o : outputs()) {
        Outcome r = game("--headless --frames 5 " + o.flag + " /dev/full " + o.extra);
        EXPECT_EQ(r.signal, 0) << o.label;
        EXPECT_GT(r.status, 0) << o.label << "\n" << r.out;
        EXPECT_NE(r.out.find(std::string(o.label) + " /dev/full: No space left on device"), std::string::npos)
            << o.label << "\n"
            << r.out;
    }
}

TEST_F(Outputs, BadPathsAreRefusedBeforeTheRunStarts) {
    // The dump beside each bad output must not even be created: nothing runs.
    const fs::path dump = dir_ / "beside.jsonl";
    const fs::path missing = dir_ / "no_such_folder" / "out";
    for (const auto& o : outputs())
        for (const auto& [bad, reason] : {std::pair{missing, std::string("does not exist")},
                                          std::pair{dir_, std::string("Is a directory")}}) {
            Outcome r = game("--headless --frames 5 --dump " + dump.string() + " " + o.flag + " " +
                             bad.string() + " " + o.extra);
            EXPECT_EQ(r.status, 2) << o.label << "\n" << r.out;
            EXPECT_NE(r.out.find(std::string(o.label) + " " + bad.string()), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
            EXPECT_FALSE(fs::exists(dump)) << o.label << ": the run started anyway";
            fs::remove(dump);
        }
}

TEST_F(Outputs, AReadOnlyFolderIsRefusedUpFront) {
    // As root every folder is writable, so the game runs as nobody.
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (run_command(nobody + NA_GAME_BINARY " --version").status != 0)
        GTEST_SKIP() << "the game binary cannot be run as nobody here";
    // A folder others may read but not write, and one inside a folder they cannot even search: the
    // second must not be taken for a missing folder.
    const auto read_only = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, read_only);
    fs::create_directories(dir_ / "locked" / "inside");
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    for (const fs::path& file : {dir_ / "out", dir_ / "locked" / "inside" / "out"})
        for (const auto& o : outputs()) {
            Outcome r = run_command(nobody + NA_GAME_BINARY " --headless --frames 5 " + o.flag + " " +
                                    file.string() + " " + o.extra);
            EXPECT_EQ(r.status, 2) << o.label << "\n" << r.out;
            EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("Permission denied"), std::string::npos) << r.out;
        }
}

TEST_F(Outputs, ADiskThatFillsUpMidRunLeavesValidFiles) {
    if (!mount_tiny()) GTEST_SKIP() << "cannot mount a tiny disk here";
    // Each alone: the first failure ends the run, so the other output would not fill the disk.
    {
        const fs::path dump = tiny() / "d.jsonl";
        Outcome r = game("--headless --seed 1 --room room_farm --frames 3000 --dump " + dump.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("state dump " + dump.string() + ": No space left on device"), std::string::npos)
            << r.out;
        // Whole lines only, each one JSON object.
        std::string text = slurp(dump);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.front(), '{');
            EXPECT_EQ(line.back(), '}');
        }
        fs::remove(dump);
    }
    {
        const fs::path wav = tiny() / "a.wav";
        Outcome r = game("--headless --seed 1 --room room_farm --frames 3000 --audio-out " + wav.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("audio recording " + wav.string() + ": No space left on device"),
                  std::string::npos)
            << r.out;
        // The header tells exactly the frames the file holds.
        rt::wav::Info info;
        std::string error;
        ASSERT_TRUE(rt::wav::read_info(wav.string(), info, error)) << error;
        EXPECT_GT(info.frames, 0);
        EXPECT_EQ(info.data_offset + info.frames * 4, (long long)fs::file_size(wav));
        fs::remove(wav);
    }
    {
        // A screenshot that does not fit is not left behind half-written.
        std::ofstream(tiny() / "fill") << std::string(460 * 1024, 'x');
        const fs::path shot = tiny() / "s.png";
        Outcome r = game("--headless --seed 1 --room room_farm --frames 3 --screenshot " + shot.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("screenshot " + shot.string() + ": No space left on device"), std::string::npos)
            << r.out;
        EXPECT_FALSE(fs::exists(shot));
    }
}

TEST_F(Outputs, AScreenshotTheGameEndsBeforeIsAnError) {
    // Escape in the menu ends the game at once, long before step 500.
    const fs::path esc = dir_ / "esc.txt", shot = dir_ / "late.png";
    std::ofstream(esc) << "5 key_down ESCAPE\n6 key_up ESCAPE\n";
    Outcome r = game("--headless --input " + esc.string() + " --screenshot " + shot.string() +
                     " --screenshot-at 500");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("before the screenshot " + shot.string()), std::string::npos) << r.out;
}

} // namespace
