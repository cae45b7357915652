// The Debian package's split into the game (one per architecture) and its data (the same
// everywhere): every installed file goes into exactly one binary package, the data folder and
// nothing compiled into the architecture-independent one, and the game needs its data at its own
// version. The split is read from debian/*.install, as dh_install reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_command.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDebian = fs::path(NA_SOURCE_DIR) / "debian";

struct BinaryPackage {
    std::string name, architecture, depends;
    std::vector<std::string> claims; // install paths, each a file or a folder taken whole
};

// debian/control's binary stanzas, fields folded onto one line.
std::vector<BinaryPackage> binary_packages() {
    std::vector<BinaryPackage> out;
    std::string field;
    for (const std::string& line : file_lines((kDebian / "control").string())) {
        if (line.empty()) {
            field.clear();
            continue;
        }
        std::string value;
        if (line[0] == ' ' || line[0] == '\t') {
            value = line;
        } else {
            const auto colon = line.find(':');
            field = line.substr(0, colon);
            value = line.substr(colon + 1);
            if (field == "Package") out.push_back({});
        }
        if (out.empty()) continue;
        value = std::regex_replace(value, std::regex("^\\s+|\\s+$"), "");
        if (field == "Package") out.back().name = value;
        if (field == "Architecture") out.back().architecture = value;
        if (field == "Depends") out.back().depends += " " + value;
    }
    return out;
}

// The package build installs in Debian's games layout (usr/games, usr/share/games); this build may
// have been configured with another, so the install paths are read in this build's own folders.
std::string in_this_layout(std::string path) {
    const std::pair<std::string, std::string> folders[] = {
        {"usr/share/games/", std::string("usr/") + NA_INSTALL_DATADIR + "/"},
        {"usr/games/", std::string("usr/") + NA_INSTALL_BINDIR + "/"},
    };
    for (const auto& [debian, here] : folders)
        if (path.starts_with(debian)) return here + path.substr(debian.size());
    return path;
}

bool claims(const std::string& claim, const std::string& file) {
    return file == claim || file.starts_with(claim + "/");
}

bool is_elf(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    char magic[4] = {};
    f.read(magic, 4);
    return magic[0] == '\x7f' && std::string(magic + 1, 3) == "ELF";
}

} // namespace

TEST(DebianPackage, EveryInstalledFileGoesIntoOnePackageAndTheDataIntoTheArchitectureFreeOne) {
    if (fs::path(NA_INSTALL_BINDIR).is_absolute() || fs::path(NA_INSTALL_DATADIR).is_absolute())
        GTEST_SKIP() << "configured with absolute install folders";
    std::vector<BinaryPackage> packages = binary_packages();
    ASSERT_GE(packages.size(), 2u) << "debian/control names a game and a data package";
    for (BinaryPackage& p : packages)
        for (const std::string& line : file_lines((kDebian / (p.name + ".install")).string()))
            if (!line.empty() && line[0] != '#') p.claims.push_back(in_this_layout(line));

    const fs::path stage = scratch_file("na_deb_stage_", "root");
    fs::remove_all(stage);
    ASSERT_EQ(
        run_command("cmake --install " NA_BUILD_DIR " --prefix " + (stage / "usr").string() + " 2>&1").status,
        0);
    std::vector<std::string> installed;
    for (const auto& e : fs::recursive_directory_iterator(stage))
        if (!e.is_directory()) installed.push_back(fs::relative(e.path(), stage).string());
    ASSERT_FALSE(installed.empty());

    // Each path a package claims is installed (dh_install refuses one that is not).
    for (const BinaryPackage& p : packages)
        for (const std::string& claim : p.claims)
            EXPECT_TRUE(fs::exists(stage / claim))
                << p.name << " claims " << claim << ", which is not installed";

    const std::string data_folder = std::string("usr/") + NA_INSTALL_DATADIR + "/nightacre";
    const std::string binary = std::string("usr/") + NA_INSTALL_BINDIR + "/nightacre";
    for (const std::string& file : installed) {
        std::vector<const BinaryPackage*> owners;
        for (const BinaryPackage& p : packages)
            for (const std::string& claim : p.claims)
                if (claims(claim, file)) owners.push_back(&p);
        ASSERT_EQ(owners.size(), 1u) << file << " must go into exactly one package";
        const bool all = owners[0]->architecture == "all";
        if (claims(data_folder, file)) {
            EXPECT_TRUE(all) << file << " is game data, the same on every architecture";
        }
        if (is_elf(stage / file)) {
            EXPECT_FALSE(all) << file << " is compiled, so it is not architecture-free";
        }
        if (file == binary) { EXPECT_EQ(owners[0]->architecture, "any") << file; }
    }

    // The game runs only with its own version's data.
    for (const BinaryPackage& game : packages)
        for (const BinaryPackage& data : packages) {
            if (game.architecture != "any" || data.architecture != "all") continue;
            EXPECT_NE(game.depends.find(data.name + " (= ${source:Version})"), std::string::npos)
                << game.name << " depends on" << game.depends;
        }
    fs::remove_all(stage);
}
