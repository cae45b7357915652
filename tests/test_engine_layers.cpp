// The engine's folders stand in layers: each may include only folders below it, and only the
// platform folder may know which operating system or browser it runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Folders of one tier know nothing of each other.
const std::map<std::string, int> kTier = {{"base", 0}, {"audio", 1}, {"input", 1},
                                          {"draw", 1}, {"world", 2}, {"platform", 3}};

// Returns the whole file as one string. A file that is empty or cannot be opened gives an empty
// string, in which neither test finds a match.
std::string read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(EngineLayers, NoFolderIncludesOneBesideOrAboveIt) {
    const fs::path root = fs::path(NA_SOURCE_DIR) / "runtime";
    // Captures the first folder of a quoted include: "draw/x.h" gives draw. Includes in angle
    // brackets or without a folder do not match.
    const std::regex include(R"re(#include "([a-z_]+)/[^"]+")re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        // Skips directories and files lying directly in the root, which belong to no layer. The
        // empty-path test comes first because std::next must not step past the end.
        if (!entry.is_regular_file() || rel.begin() == rel.end() || std::next(rel.begin()) == rel.end())
            continue;
        const std::string folder = rel.begin()->string();
        ASSERT_TRUE(kTier.count(folder)) << rel << " is in a folder with no place among the layers";
        ++files;
        const std::string text = read(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) {
            const std::string to = (*m)[1];
            if (!kTier.count(to) || to == folder) continue;
            // Strictly lower, so world (2) may include draw (1), but draw may not include audio,
            // also 1.
            EXPECT_LT(kTier.at(to), kTier.at(folder)) << rel << " includes " << (*m)[0];
        }
    }
    // Without a minimum count, a wrong root holding few or no files would pass unnoticed.
    EXPECT_GT(files, 50);
}

TEST(EngineLayers, OnlyThePlatformKnowsTheOperatingSystem) {
    const fs::path root = fs::path(NA_SOURCE_DIR) / "runtime";
    // The search covers the raw text, so naming one of these macros or a /proc/ path in a comment
    // fails too.
    const std::regex os(
        R"re(#include <(unistd\.h|fcntl\.h|sched\.h|pthread\.h|sys/[a-z_]+\.h|windows\.h|shlobj\.h|emscripten[^>]*|fontconfig/[^>]+)>|\b(__linux__|_WIN32|__EMSCRIPTEN__)\b|/proc/)re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        if (!entry.is_regular_file() || rel.begin()->string() == "platform") continue;
        const std::string text = read(entry.path());
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, os)) << rel << " knows the system: " << m[0];
    }
}

} // namespace
