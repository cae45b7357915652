// na_atlas: reads the sprite sources, paints the pictures, packs the frames into PNG pages and writes
// the manifest the game loads; with --preview it also writes a contact sheet for checking the art.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "pack.h"
#include "pictures.h"
#include "preview.h"
#include "source.h"

namespace fs = std::filesystem;
using namespace atlas;

namespace {

// Arguments select one of two runs over a shared SourceSet. A check run parses the named files and
// paints their generated pictures, but writes nothing. A build run parses the source folder,
// paints, puts the sprites in manifest order and then writes the preview, the pages and the
// manifest as asked. Painting has to come before ordering, because the ordered list holds copies
// of the sprites. Failures travel as exceptions to the end of main, which prints them and returns
// 1.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes to a sibling file ending in .tmp and renames it over the target, so a failed write that
// throws leaves the previous file in place.
void write_text(const fs::path& p, const std::string& text) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    // The inner block has already closed the stream, so its buffered text is flushed before the
    // file takes its final name.
    fs::rename(tmp, p);
}

int usage() {
    std::fprintf(stderr, "usage: na_atlas --src DIR --out DIR [--names HEADER] [--preview PNG]\n"
                         "       na_atlas --check FILE...   (parse sources, report the first fault)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    std::string src, out, names_header, preview;
    std::vector<std::string> check;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Advances i past the value, so the loop does not go on to read it as an option.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--src")
            src = value();
        else if (a == "--out")
            out = value();
        else if (a == "--names")
            names_header = value();
        else if (a == "--preview")
            preview = value();
        else if (a == "--check") {
            while (i + 1 < argc) check.push_back(argv[++i]);
        } else
            return usage();
    }
    try {
        SourceSet set;
        // Files are parsed in the order given, with no sorting, so a palette must be listed ahead
        // of the files that use its characters. Painting is included because a generator reports
        // bad parameters only when it runs.
        if (!check.empty()) {
            for (const auto& f : check) parse_source(read_file(f), f, set);
            for (auto& d : set.sprites)
                if (!d.generator.empty()) paint_picture(d, set);
            std::printf("na_atlas: %zu sprites read, no faults\n", set.sprites.size());
            return 0;
        }
        if (src.empty() || (out.empty() && preview.empty())) return usage();
        // the palette goes first so every file can use its characters
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        // Directory iteration has no fixed order, so sorting keeps the parse order repeatable:
        // barn.txt, palette.txt, animals.txt become palette, animals, barn.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            bool pa = a.filename() == "palette.txt", pb = b.filename() == "palette.txt";
            return pa != pb ? pa : a.filename() < b.filename();
        });
        for (const auto& f : files) parse_source(read_file(f), f.string(), set);
        for (auto& d : set.sprites)
            if (!d.generator.empty()) paint_picture(d, set);

        // manifest order: the game's list first, then anything extra by name
        std::vector<SpriteDef> ordered;
        std::set<std::string> taken;
        if (!names_header.empty()) {
            std::vector<std::string> names = read_sprite_names(read_file(names_header));
            if (names.empty()) throw std::runtime_error("no NA_SPRITES list found in " + names_header);
            // Collects the absent names so that one error lists them together.
            std::string missing;
            for (const auto& n : names) {
                auto it = std::find_if(set.sprites.begin(), set.sprites.end(),
                                       [&](const SpriteDef& d) { return d.name == n; });
                // A name repeated in the list keeps its first position, since the second insert
                // into taken fails.
                if (it == set.sprites.end())
                    missing += " " + n;
                else if (taken.insert(n).second)
                    ordered.push_back(*it);
            }
            if (!missing.empty())
                throw std::runtime_error("sprites the game needs have no source in " + src + ":" + missing);
        }
        std::vector<SpriteDef> extra;
        for (const auto& d : set.sprites)
            if (!taken.count(d.name)) extra.push_back(d);
        std::sort(extra.begin(), extra.end(),
                  [](const SpriteDef& a, const SpriteDef& b) { return a.name < b.name; });
        ordered.insert(ordered.end(), extra.begin(), extra.end());

        if (!preview.empty()) write_png(preview, preview_sheet(ordered));
        if (!out.empty()) {
            fs::create_directories(out);
            // Placements are stored by index, so manifest_text below must receive this same
            // ordered list, unchanged.
            Atlas atlas = pack(ordered);
            std::set<std::string> written(atlas.page_files.begin(), atlas.page_files.end());
            for (size_t i = 0; i < atlas.pages.size(); i++)
                write_png((fs::path(out) / atlas.page_files[i]).string(), atlas.pages[i]);
            // Removes every .png directly in the output folder that this run did not write,
            // whatever put it there.
            for (const auto& e :
                 fs::directory_iterator(out)) // pages of an earlier build that are no longer used
                if (e.path().extension() == ".png" && !written.count(e.path().filename().string()))
                    fs::remove(e.path());
            // Comes after the pages because write_png throws on failure, so a new manifest is not
            // written for pages that could not be saved.
            write_text(fs::path(out) / "sprites.manifest", manifest_text(ordered, atlas));
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::string sizes;
            for (const auto& pg : atlas.pages)
                sizes += " " + std::to_string(pg.w) + "x" + std::to_string(pg.h);
            std::printf("na_atlas: %zu sprites, %zu pages (%s ) in %.0f ms\n", ordered.size(),
                        atlas.pages.size(), sizes.c_str() + 1, ms);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "na_atlas: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
