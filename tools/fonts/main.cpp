// na_fonts copies the files of the game's fonts, as fontconfig finds them among Debian's font
// packages, into a folder of the game's data with each package's copyright and licence text, for
// builds that run where there is no fontconfig: na_fonts OUT_DIR
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/assets.h"
#include "platform/font_find.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: na_fonts OUT_DIR\n");
        return 2;
    }
    std::vector<rt::FontDef> defs;
#define NA_FONT_DEF(name, family, style, pkg, size) defs.push_back({#name, family, style, pkg, size});
    NA_FALLBACK_FONT(NA_FONT_DEF)
    NA_FONTS(NA_FONT_DEF)
#undef NA_FONT_DEF
    std::vector<rt::FontFile> files;
    std::string error;
    if (!rt::font_files_find(defs, files, error)) {
        std::fprintf(stderr, "na_fonts: %s\n", error.c_str());
        return 1;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::remove_all(out, ec); // fonts an earlier build chose go
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "na_fonts: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> copied;
    std::string listing = "# Which file serves each of the game's fonts (made by the build: na_fonts).\n";
    auto copy = [&](const fs::path& from, const std::string& name) {
        if (!copied.insert(name).second) return true;
        fs::copy_file(from, out / name, fs::copy_options::overwrite_existing, ec);
        if (ec) std::fprintf(stderr, "na_fonts: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
        return !ec;
    };
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const fs::path font = files[i].path;
        if (!copy(font, font.filename().string()) ||
            !copy("/usr/share/doc/" + defs[i].package + "/copyright", defs[i].package + ".copyright"))
            return 1;
        listing += defs[i].name + ": " + defs[i].family + ", " + defs[i].style + ", " +
                   std::to_string(defs[i].size) + " px: " + font.filename().string() + " (" +
                   defs[i].package + ")\n";
    }
    // Written last: the build takes it for the whole folder.
    if (std::FILE* f = std::fopen((out / "fonts.txt").c_str(), "w")) {
        const bool ok = std::fputs(listing.c_str(), f) >= 0;
        if (std::fclose(f) == 0 && ok) return 0;
    }
    std::fprintf(stderr, "na_fonts: cannot write %s\n", (out / "fonts.txt").c_str());
    return 1;
}
