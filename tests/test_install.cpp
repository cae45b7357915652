// Installing like any Linux game: binary, data, desktop entry, icon and metainfo in their standard
// places, and the installed binary finding its data there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

int sh(const std::string& cmd) {
    int st = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace

TEST(Install, PutsEverythingInItsStandardPlaceAndTheInstalledGameRuns) {
    fs::path prefix = fs::path(testing::TempDir()) / "na_install";
    fs::remove_all(prefix);
    ASSERT_EQ(sh("cmake --install " NA_BUILD_DIR " --prefix " + prefix.string()), 0);
    const char* app = "io.github.nightacre.Nightacre";
    fs::path bin = prefix / "bin" / "nightacre";
    fs::path desktop = prefix / "share" / "applications" / (std::string(app) + ".desktop");
    fs::path meta = prefix / "share" / "metainfo" / (std::string(app) + ".metainfo.xml");
    fs::path icon = prefix / "share" / "icons" / "hicolor" / "128x128" / "apps" / (std::string(app) + ".png");
    for (const auto& p : {bin, desktop, meta, icon, prefix / "share" / "nightacre" / "sprites" / "sprites.manifest"})
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(sh("desktop-file-validate " + desktop.string()), 0);
    EXPECT_EQ(sh("appstreamcli validate --no-net " + meta.string()), 0);
    // The installed binary finds its data in share/nightacre, with no build tree around.
    EXPECT_EQ(sh(bin.string() + " --headless --frames 5"), 0);
    fs::remove_all(prefix);
}
