// The player's own keys in a real window: the game runs on an X server of the test's own (Xvfb),
// keys are pressed on it as a keyboard would (xdotool, through the X server's test extension), and
// the recording of the run names the default keys, so it replays the same anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "own_xserver.h"
#include "run_command.h"
#include "test_files.h"

namespace {

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

} // namespace

TEST(WindowControls, ARecordingUnderThePlayersOwnKeysIsWrittenInTheDefaultOnes) {
    if (in_package_build()) GTEST_SKIP() << "a package build starts no X server";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    OwnXServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::filesystem::path dir = scratch_file("na_winkeys_", "home");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config" / "nightacre");
    // J jumps and I walks up; Space and W are left behind.
    std::ofstream(dir / "config" / "nightacre" / "settings.ini")
        << "bind_key_jump = 13\nbind_key_walk_up = 12\n";
    const std::string rec = (dir / "rec.txt").string(), dump = (dir / "d.jsonl").string();
    const std::string env = "env DISPLAY=" + x.display() + " XDG_CONFIG_HOME=" + (dir / "config").string() +
                            " XDG_DATA_HOME=" + (dir / "data").string() +
                            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
    FILE* game =
        popen((env + NA_GAME_BINARY + " --windowed --seed 4 --room room_farm --frames 300 --record " + rec +
               " --dump " + dump + " 2>&1")
                  .c_str(),
              "r");
    ASSERT_NE(game, nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (file_lines(dump).size() < 30 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string xdo = "DISPLAY=" + x.display() + " xdotool ";
    Outcome keys =
        run_command(xdo + "search --sync --name Nightacre windowfocus --sync && " + xdo +
                    "keydown j sleep 0.2 keyup j sleep 0.2 keydown space sleep 0.2 keyup space sleep 0.2 "
                    "keydown i sleep 0.3 keyup i");
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, game)) out.append(buf, n);
    ASSERT_EQ(pclose(game), 0) << out;
    ASSERT_EQ(keys.status, 0) << keys.out;
    std::ifstream f(rec);
    const std::string recorded((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(count(recorded, "key_down SPACE"), 1) << "J is the jump; Space, left behind, feeds nothing:\n"
                                                    << recorded;
    EXPECT_EQ(count(recorded, "key_down W"), 1) << recorded;
    EXPECT_EQ(count(recorded, " J\n") + count(recorded, " I\n"), 0)
        << "the player's own keys are never written";
    EXPECT_GT(file_lines(dump).size(), 0u);
    std::filesystem::remove_all(dir);
}
