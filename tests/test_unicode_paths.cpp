// Files whose names are not ASCII: a player named Zoë or 山田, or a game unpacked into such a folder.
// Windows takes such names only through its UTF-16 calls, so every way the game opens, writes or
// looks at a file by name must reach the same file, under the same name, on every system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "draw/image.h"
#include "draw/png.h"
#include "platform/font_find.h"
#include "platform/outputs.h"
#include "platform/system.h"
#include "platform/userfiles.h"

namespace {

namespace fs = std::filesystem;

// Checks that names with accented, Japanese and Cyrillic letters reach the same file through the
// game's own calls and through std::filesystem. Each test gets a fresh folder whose own name is
// not ASCII, so even a plain file inside it has a path that needs the conversion. The tests pass
// paths as UTF-8 strings built by in(), and turn them into fs::path only where the standard
// library is called directly. One test writes by several routes and then lists the folder, one
// reads back what it wrote, and one finds and opens a font there.
class UnicodePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // The clock's tick count keeps a folder left over from an earlier run from being picked up
        // again.
        folder_ = path_utf8(utf8_path(testing::TempDir()) / utf8_path("na Zoë 山田 " + std::to_string(now)));
        // create_directories returns false for a folder that already exists, so this also proves
        // that the test starts with an empty one.
        ASSERT_TRUE(fs::create_directories(utf8_path(folder_)));
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code the removal does not throw, so a file that cannot be deleted does not
        // fail the test.
        fs::remove_all(utf8_path(folder_), ec);
    }
    static std::string path_utf8(const fs::path& p) { return rt::path_utf8(p); }
    static fs::path utf8_path(const std::string& s) { return rt::utf8_path(s); }
    std::string in(const std::string& name) const { return path_utf8(utf8_path(folder_) / utf8_path(name)); }
    // The names the folder holds, as the system lists them.
    std::set<std::string> listed() const {
        // A directory is listed in no particular order; the set makes the comparison independent
        // of it.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(utf8_path(folder_)))
            names.insert(path_utf8(e.path().filename()));
        return names;
    }
    std::string folder_;
};

TEST_F(UnicodePaths, EveryWayTheGameWritesAFileMakesItUnderItsOwnName) {
    std::string error;
    ASSERT_TRUE(rt::userfile_write(in("réglages.ini"), "volume = 1\n", error)) << error;
    rt::LineFile dump;
    ASSERT_TRUE(dump.open("state dump", in("état.jsonl"), error)) << error;
    dump.line("{}");
    ASSERT_TRUE(dump.close(error)) << error;
    const std::uint32_t pixels[4] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
    ASSERT_TRUE(rt::write_png({pixels, 2, 2, 8}, "screenshot", in("画面.png"), error)) << error;
    std::FILE* f = rt::file_open(in("сон.wav"), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(std::fputs("RIFF", f), 0);
    // Closed before the folder is listed and later removed, since Windows normally refuses to
    // delete a file that is still open.
    std::fclose(f);
    // Comparing the whole set catches a garbled name as well as a stray extra file.
    EXPECT_EQ(listed(), (std::set<std::string>{"réglages.ini", "état.jsonl", "画面.png", "сон.wav"}));
    EXPECT_EQ(rt::output_problem("state dump", in("新しい.jsonl")), "");
}

TEST_F(UnicodePaths, EveryWayTheGameReadsAFileFindsIt) {
    std::string error, text, why;
    ASSERT_TRUE(rt::userfile_write(in("réglages.ini"), "volume = 1\n", error)) << error;
    EXPECT_EQ(rt::userfile_read(in("réglages.ini"), text, why), rt::UserRead::Read) << why;
    EXPECT_EQ(text, "volume = 1\n");
    ASSERT_TRUE(rt::read_input_file("input file", in("réglages.ini"), text, error)) << error;
    EXPECT_EQ(text, "volume = 1\n");
    ASSERT_TRUE(rt::read_file_bytes(in("réglages.ini"), text));
    EXPECT_EQ(text, "volume = 1\n");
    std::FILE* f = rt::file_open(in("réglages.ini"), "rb");
    ASSERT_NE(f, nullptr);
    char head[6] = {};
    EXPECT_EQ(std::fread(head, 1, 6, f), 6u);
    std::fclose(f);
    // The six bytes read carry no terminating zero, so the length is given explicitly.
    EXPECT_EQ(std::string(head, 6), "volume");
    EXPECT_EQ(rt::sys_path_kind(in("réglages.ini")), rt::PathKind::File);
    EXPECT_EQ(rt::sys_path_kind(folder_), rt::PathKind::Folder);
    EXPECT_EQ(rt::sys_path_kind(in("ない.ini")), rt::PathKind::Missing);

    const std::uint32_t pixels[4] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
    ASSERT_TRUE(rt::write_png({pixels, 2, 2, 8}, "screenshot", in("画面.png"), error)) << error;
    rt::Image image;
    ASSERT_TRUE(rt::png_read(in("画面.png"), image, error)) << error;
    EXPECT_EQ(image.px, std::vector<std::uint32_t>(pixels, pixels + 4));
}

// The fonts of a game unpacked into such a folder.
TEST_F(UnicodePaths, FontsAreFoundInTheGamesOwnFolder) {
    std::error_code ec;
    // The new name says nothing of the family, so the search below cannot succeed by matching the
    // file name.
    fs::copy_file(utf8_path(std::string(NA_TEST_DATA_DIR) + "/fonts/TerminusTTF-4.46.0.ttf"),
                  utf8_path(in("字体.ttf")), ec);
    ASSERT_FALSE(ec) << ec.message();
    std::vector<rt::FontFile> files;
    std::string error;
    ASSERT_TRUE(rt::font_files_in_folder(folder_, {{"t", "Terminus (TTF)", "Medium", "fonts-terminus", 16}},
                                         files, error))
        << error;
    // at() throws on an empty list, where [] would be undefined behaviour.
    EXPECT_EQ(files.at(0).path, in("字体.ttf"));
    ASSERT_TRUE(rt::fonts_open({{"t", "Terminus (TTF)", "Medium", "fonts-terminus", 16}}, files, error))
        << error;
    rt::fonts_close();
}

} // namespace
