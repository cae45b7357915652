// Installing like any Linux game: binary, data, desktop entry, icons, metainfo and manual page in their
// standard places for the layout the build was configured with (the default one, or Debian's games
// layout), and the installed game finding its data from wherever the install was moved to.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/options.h"
#include "run_command.h"

namespace fs = std::filesystem;

namespace {

int sh(const std::string& cmd) {
    int st = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool have(const char* program) { return sh(std::string("command -v ") + program) == 0; }

// A fresh folder of this test's own under the test temp folder.
fs::path fresh(const std::string& name) {
    fs::path p = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    return p;
}

// "WxH" from a PNG's header, or what is wrong with the file.
std::string png_size(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return "missing or short: " + p.string();
    if (std::string(reinterpret_cast<char*>(h) + 1, 3) != "PNG") return "not a PNG: " + p.string();
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return std::to_string(be32(16)) + "x" + std::to_string(be32(20));
}

std::string desktop_key(const fs::path& entry, const std::string& key) {
    std::ifstream f(entry);
    for (std::string line; std::getline(f, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return "";
}

} // namespace

TEST(Install, PutsEverythingInItsStandardPlaceAndTheMovedInstallRuns) {
    if (fs::path(NA_INSTALL_BINDIR).is_absolute() || fs::path(NA_INSTALL_DATADIR).is_absolute())
        GTEST_SKIP() << "configured with absolute install folders, which cannot be moved";
    // Installed under a prefix other than the configured one: the binary must find its data relative
    // to itself.
    fs::path prefix = fresh("na_install");
    ASSERT_EQ(sh("cmake --install " NA_BUILD_DIR " --prefix " + prefix.string()), 0);
    const std::string app = "io.github.nightacre.Nightacre";
    const fs::path share = prefix / "share";
    const fs::path bin = prefix / NA_INSTALL_BINDIR / "nightacre";
    const fs::path desktop = share / "applications" / (app + ".desktop");
    const fs::path meta = share / "metainfo" / (app + ".metainfo.xml");
    const fs::path man = prefix / NA_INSTALL_MANDIR / "man6" / "nightacre.6";
    const fs::path data = prefix / NA_INSTALL_DATADIR / "nightacre";
    for (const auto& p : {bin, desktop, meta, man, data / "sprites" / "sprites.manifest"})
        EXPECT_TRUE(fs::exists(p)) << p;
    // The installed game takes its fonts from the system's font packages, never from copies of its own.
    EXPECT_FALSE(fs::exists(data / "fonts"));
    // The menu entry's icon at every size desktops ask for, each a picture of that size.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(png_size(share / "icons" / "hicolor" / square / "apps" / (app + ".png")), square);
    }
    EXPECT_EQ(sh("desktop-file-validate " + desktop.string()), 0);
    // A desktop matches the game's window to its menu entry by the window's class.
    EXPECT_EQ(desktop_key(desktop, "StartupWMClass"), app);
    EXPECT_EQ(sh("appstreamcli validate --no-net " + meta.string()), 0);
    if (have("man")) {
        Outcome r = run_command("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                                man.string() + " >/dev/null");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "") << "the manual page has formatting faults";
    }
    Outcome run = run_command(bin.string() + " --headless --frames 5");
    EXPECT_EQ(run.status, 0) << run.out;

    // Moved again as a whole, it still runs.
    fs::path moved = fresh("na_install_moved");
    fs::rename(prefix, moved);
    run = run_command((moved / NA_INSTALL_BINDIR / "nightacre").string() + " --headless --frames 5");
    EXPECT_EQ(run.status, 0) << run.out;
    fs::remove_all(moved);
}

TEST(Install, ABinaryWithoutItsDataNamesEveryPlaceItLooked) {
    fs::path alone = fresh("na_alone");
    fs::create_directories(alone / "bin");
    fs::copy_file(NA_GAME_BINARY, alone / "bin" / "nightacre");
    Outcome r = run_command((alone / "bin" / "nightacre").string() + " --headless --frames 5");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("cannot find the game data"), std::string::npos) << r.out;
    const fs::path relative = (alone / "bin" / NA_DATA_FROM_BINDIR).lexically_normal();
    for (const fs::path& place : {alone / "bin" / "data", relative, fs::path(NA_INSTALLED_DATA_DIR)})
        EXPECT_NE(r.out.find(place.string()), std::string::npos) << place << "\n" << r.out;
    EXPECT_NE(r.out.find("--data-dir"), std::string::npos) << r.out;
    fs::remove_all(alone);
}

TEST(ManualPage, DescribesEveryOptionTheHelpNames) {
    std::ifstream in(NA_BUILD_DIR "/nightacre.6");
    ASSERT_TRUE(in) << "the configured manual page is missing";
    std::stringstream page;
    page << in.rdbuf();
    const std::string help = rt::usage("nightacre");
    const std::regex option("--[a-z][a-z-]*");
    int seen = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it, ++seen) {
        std::string roff; // the option as the page writes it: every hyphen escaped
        for (char c : it->str()) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.str().find(roff), std::string::npos) << it->str() << " is not in the manual page";
    }
    EXPECT_GT(seen, 10) << help;
}
