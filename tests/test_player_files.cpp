// The player's own files are never lost: whatever stands in their place, whatever lines they hold,
// wherever a link points and however many games save at once, what the player keeps there stays.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "game/flow/best_results.h"
#include "game/settings/settings.h"
#include "platform/file_lock.h"
#include "user_files_fixture.h"

namespace {

namespace fs = std::filesystem;
using userfiles_test::count;
using userfiles_test::slurp;

class PlayerFiles : public userfiles_test::UserFiles {
  protected:
    // Everything in a folder, by name and content, to tell that nothing in it changed.
    std::string folder_state(const fs::path& folder) {
        std::string state;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            state += e.path().filename().string() + " ";
            if (e.is_regular_file() && fs::file_size(e.path()) < 100000) state += slurp(e.path());
            state += "\n";
        }
        return state;
    }
};

// Things a file of the player's may be, none of which the game may read through or write over. The
// game starts at once all the same (a pipe would hang it, /dev/zero would eat the memory), warns
// once, and keeps this run's results in memory.
TEST_F(PlayerFiles, WhatCannotBeReadIsWarnedAboutAtStartAndNeverWritten) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "it is a folder"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "it is a pipe"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device"},
        {"a gigabyte",
         [](const fs::path& p) { // sparse: it takes no room on the disk
             std::ofstream(p) << "furthest_day = 5\n";
             fs::resize_file(p, 1 << 30);
         },
         "larger than 64 KiB"},
        {"64 KiB and a byte", [](const fs::path& p) { std::ofstream(p) << std::string(64 * 1024 + 1, '#'); },
         "larger than 64 KiB"},
    };
    for (const Case& c : cases)
        for (bool settings : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (settings ? " as settings.ini" : " as best.ini"));
            const fs::path file = settings ? config : data;
            fs::create_directories(file.parent_path());
            c.make(file);
            const std::string before = folder_state(file.parent_path());
            const std::string said = begin();
            EXPECT_EQ(count(said, "warning"), 1) << said;
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            testing::internal::CaptureStderr();
            if (settings)
                click_first<obj_button_plus>();
            else
                best_results_record(5, 900);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "warned at start, and only then";
            EXPECT_EQ(folder_state(file.parent_path()), before) << "something was written";
            if (settings)
                EXPECT_DOUBLE_EQ(global.volumeMusic, 0.8);
            else
                EXPECT_EQ(best_results_text(), "Best: Day 5, paycheck $900") << "kept in memory";
            rt::engine_end();
            running = false;
            fs::remove_all(dir);
        }
}

// A file its owner made read-only (as a player protects best results they are proud of) is read,
// but never replaced: one warning, and the run's results hold in memory. (Root could read a file of
// mode 000 as well, so the permissions, not the read, decide.)
TEST_F(PlayerFiles, AReadOnlyFileIsReadButNeverReplaced) {
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::none}) {
        SCOPED_TRACE(int(mode));
        write(data, "furthest_day = 5\nbest_paycheck = 900\n");
        fs::permissions(data, mode);
        if (geteuid() != 0 && mode == fs::perms::none) continue; // only root can read it then
        EXPECT_EQ(begin(), "");
        EXPECT_EQ(best_results_text(), "Best: Day 5, paycheck $900");
        testing::internal::CaptureStderr();
        best_results_record(6, 2000);
        best_results_record(6, 3000);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(said, "warning"), 1) << said;
        EXPECT_NE(said.find("read-only"), std::string::npos) << said;
        fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(slurp(data), "furthest_day = 5\nbest_paycheck = 900\n");
        EXPECT_EQ(best_results().bestPaycheck, 3000);
        rt::engine_end();
        running = false;
        fs::remove_all(dir);
    }
}

// One stray line once cost every good value in the file. Now the good lines keep their values, the
// warning names the bad line by file and line (its bytes escaped, a NUL included), and before the
// file is replaced it is kept whole beside itself.
TEST_F(PlayerFiles, ABadLineIsNamedTheGoodOnesKeptAndTheFileCopiedBeforeItIsReplaced) {
    struct Case {
        std::string bad;   // the line 2 of the file
        std::string shown; // how the warning shows it
    } cases[] = {
        {"foo", "`foo` is not `key = value`"},
        {"furthest_day = 2.5", "`furthest_day = 2.5` is not a value furthest_day can take"},
        {"1e12", "`1e12` is not `key = value`"},
        {std::string("best_paycheck = 9\0tail", 22),
         "`best_paycheck = 9\\x00tail` holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string text = "furthest_day = 4\n" + c.bad + "\nbest_paycheck = 900\n# mine\n";
        write(data, text);
        const std::string said = begin();
        EXPECT_EQ(count(said, "warning"), 1) << said;
        EXPECT_NE(said.find(data.string() + ":2: " + c.shown), std::string::npos) << said;
        EXPECT_EQ(best_results_text(), "Best: Day 4, paycheck $900") << "the good lines count";
        testing::internal::CaptureStderr();
        best_results_record(5, 100);
        EXPECT_EQ(count(testing::internal::GetCapturedStderr(), "best.ini.broken"), 1);
        EXPECT_EQ(slurp(data.string() + ".broken"), text) << "the broken file is kept as it was";
        EXPECT_EQ(slurp(data), "furthest_day = 5\nbest_paycheck = 900\n# mine\n");
        // Once mended, it is not copied again.
        best_results_record(6, 100);
        EXPECT_FALSE(fs::exists(data.string() + ".broken.2"));
        rt::engine_end();
        running = false;
        fs::remove_all(dir);
    }
    // The same for the settings, and an older copy is never written over.
    write(config, "music_volume = 0.3\nthis line is not a setting\n");
    write(config.string() + ".broken", "an older broken copy\n");
    const std::string said = begin();
    EXPECT_NE(said.find(config.string() + ":2: `this line is not a setting`"), std::string::npos) << said;
    EXPECT_EQ(global.volumeMusic, 0.3);
    click_first<obj_button_plus>();
    EXPECT_EQ(slurp(config), "music_volume = 0.35\n");
    EXPECT_EQ(slurp(config.string() + ".broken"), "an older broken copy\n");
    EXPECT_EQ(slurp(config.string() + ".broken.2"), "music_volume = 0.3\nthis line is not a setting\n");
}

// Dotfile managers keep settings.ini as a link into their own folder: the link stays a link, and the
// file it points at is the one replaced, by a rename within its own folder.
TEST_F(PlayerFiles, ALinkedFileIsReplacedWhereItLives) {
    const fs::path dotfiles = dir / "dotfiles" / "nightacre";
    write(dotfiles / "settings.ini", "music_volume = 0.5\n# kept in git\n");
    fs::create_directories(config.parent_path());
    fs::create_symlink("../../dotfiles/nightacre/settings.ini", config);
    begin();
    EXPECT_EQ(global.volumeMusic, 0.5);
    click_first<obj_button_plus>();
    EXPECT_TRUE(fs::is_symlink(config)) << "the link was replaced by a plain file";
    EXPECT_EQ(slurp(dotfiles / "settings.ini"), "music_volume = 0.55\n# kept in git\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

// Two games at once: each save re-reads the file and changes only what its own run changed, and the
// best results keep the better of both.
TEST_F(PlayerFiles, TwoGamesAtOnceKeepEachOthersChanges) {
    write(config, "music_volume = 0.3\neffects_volume = 0.5\n");
    write(data, "furthest_day = 2\nbest_paycheck = 100\n");
    begin();
    // The other game, started with the same files, saves first.
    write(config, "music_volume = 0.3\neffects_volume = 1\nfullscreen = no\n");
    write(data, "furthest_day = 4\nbest_paycheck = 50\n");
    click_first<obj_button_plus>();
    EXPECT_EQ(slurp(config), "music_volume = 0.35\neffects_volume = 1\nfullscreen = no\n");
    best_results_record(3, 300);
    EXPECT_EQ(slurp(data), "furthest_day = 4\nbest_paycheck = 300\n");
    EXPECT_EQ(best_results_text(), "Best: Day 4, paycheck $300") << "the menu shows the best of both";
}

// The lock the saves take is the system's own: another process asking for it (here flock(1), as a
// second game would) waits until the game lets go.
TEST(FolderLock, AnotherProcessWaitsUntilTheGameLetsGo) {
    if (std::system("command -v flock >/dev/null 2>&1") != 0) GTEST_SKIP() << "no flock(1) here";
    const fs::path folder = fs::path(testing::TempDir()) / ("na_lock_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path mark = folder / "other_has_it";
    auto held = std::make_unique<rt::FolderLock>(folder.string());
    ASSERT_TRUE(held->held());
    ASSERT_EQ(std::system(("flock " + folder.string() + " -c 'touch " + mark.string() + "' &").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(mark)) << "the other process took the lock while the game held it";
    held.reset();
    for (int i = 0; i < 1000 && !fs::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(mark)) << "the other process never had the lock";
    fs::remove_all(folder);
}

} // namespace
