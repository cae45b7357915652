// Finds font files by family, style and pixel size in a folder of the game's own (where there is no
// fontconfig), reading each file's names and sizes with FreeType; and loads the game's fonts from
// wherever this build takes them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/files.h"
#include "platform/font_find.h"

namespace rt {
namespace {

// One face of a file in the folder, as FreeType names it.
struct FolderFace {
    FontFile file;
    std::string family, style;
    bool scalable = false;
    std::vector<int> sizes; // the bitmap strikes' heights in pixels
};

bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Every face of every font file in the folder, in name order (so the same folder always answers the
// same). Files FreeType cannot open are not fonts and are passed over (the licence texts).
std::vector<FolderFace> faces_in(const std::string& folder, FT_Library lib) {
    namespace fs = std::filesystem;
    std::vector<fs::path> names;
    std::error_code ec;
    for (fs::directory_iterator it(utf8_path(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path());
    std::sort(names.begin(), names.end());
    std::vector<FolderFace> faces;
    for (const fs::path& name : names) {
        std::string bytes;
        if (!read_file_bytes(path_utf8(name), bytes)) continue;
        const auto* data = reinterpret_cast<const FT_Byte*>(bytes.data());
        FT_Long count = 1;
        for (FT_Long i = 0; i < count; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(lib, data, FT_Long(bytes.size()), i, &face) != 0) break;
            count = face->num_faces;
            FolderFace f;
            f.file = {path_utf8(name), int(i)};
            f.family = face->family_name ? face->family_name : "";
            f.style = face->style_name ? face->style_name : "";
            f.scalable = FT_IS_SCALABLE(face);
            for (int s = 0; s < face->num_fixed_sizes; ++s)
                f.sizes.push_back(face->available_sizes[s].height);
            faces.push_back(std::move(f));
            FT_Done_Face(face);
        }
    }
    return faces;
}

// The face for a definition, as fontconfig would choose it: the family and style asked for, a
// strike of the size asked for first, else an outline face that scales to it.
const FolderFace* match(const std::vector<FolderFace>& faces, const FontDef& def, std::string& missing) {
    const std::string family = "the font family \"" + def.family + "\"";
    bool family_seen = false, style_seen = false;
    const FolderFace* outline = nullptr;
    for (const FolderFace& f : faces) {
        if (!same_name(f.family, def.family)) continue;
        family_seen = true;
        if (!def.style.empty() && !same_name(f.style, def.style)) continue;
        style_seen = true;
        if (std::find(f.sizes.begin(), f.sizes.end(), def.size) != f.sizes.end()) return &f;
        if (f.scalable && !outline) outline = &f;
    }
    if (outline) return outline;
    if (!family_seen)
        missing = family;
    else if (!style_seen)
        missing = "the style " + def.style + " of " + family;
    else
        missing = "a " + std::to_string(def.size) + " px face of " + family;
    return nullptr;
}

} // namespace

bool font_files_in_folder(const std::string& folder, const std::vector<FontDef>& defs,
                          std::vector<FontFile>& files, std::string& error) {
    files.clear();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "cannot start the font renderer (FreeType)";
        return false;
    }
    const std::vector<FolderFace> faces = faces_in(folder, lib);
    FT_Done_FreeType(lib);
    for (const FontDef& def : defs) {
        std::string missing;
        const FolderFace* face = match(faces, def, missing);
        if (!face) {
            error = "font `" + def.name + "`: " + missing + " is not in the game's font folder " + folder;
            files.clear();
            return false;
        }
        files.push_back(face->file);
    }
    return true;
}

bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, const std::string& data_dir,
                std::string& error) {
    std::vector<FontDef> all{fallback};
    all.insert(all.end(), defs.begin(), defs.end());
    std::vector<FontFile> files;
#ifdef NA_FONTCONFIG
    (void)data_dir;
    const bool found = font_files_find(all, files, error);
#else
    const bool found = font_files_in_folder(data_dir + "/fonts", all, files, error);
#endif
    if (found) return fonts_open(all, files, error);
    fonts_close(); // nothing of an earlier load stays beside a failed one
    return false;
}

} // namespace rt
