// Finds font files by family through fontconfig, refusing its fallback when a family is missing.
#include "platform/font_find.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace rt {
namespace {

const FcChar8* fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string xml_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Debian's fontconfig hides bitmap-only faces (70-no-bitmaps.conf). Accepting the game's own
// families, in a configuration of the game's own, brings back its small pixel fonts.
std::string accept_families(const std::vector<FontDef>& defs) {
    std::string xml = "<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont>";
    for (const auto& def : defs)
        xml += "<pattern><patelt name=\"family\"><string>" + xml_escaped(def.family) +
               "</string></patelt></pattern>";
    return xml + "</acceptfont></selectfont></fontconfig>";
}

bool has_value(FcPattern* p, const char* object, const std::string& want) {
    FcChar8* v = nullptr;
    for (int n = 0; FcPatternGetString(p, object, n, &v) == FcResultMatch; ++n)
        if (FcStrCmpIgnoreCase(v, fc(want)) == 0) return true;
    return false;
}

// fontconfig always answers with some font; the answer counts only if it is the face asked for.
// A face that is not installed is named in `missing`; any other failure in `error`.
bool find_one(FcConfig* config, const FontDef& def, FontFile& file, std::string& missing,
              std::string& error) {
    const std::string family = "the font family \"" + def.family + "\"";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, fc(def.family));
    if (!def.style.empty()) FcPatternAddString(pattern, FC_STYLE, fc(def.style));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, def.size);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match || !has_value(match, FC_FAMILY, def.family)) {
        if (match) FcPatternDestroy(match);
        missing = family;
        return false;
    }
    bool ok = false;
    FcBool scalable = FcTrue;
    double pixels = 0;
    FcChar8* path = nullptr;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    if (!def.style.empty() && !has_value(match, FC_STYLE, def.style)) {
        missing = "the style " + def.style + " of " + family;
    } else if (!scalable && (FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixels) != FcResultMatch ||
                             int(pixels + 0.5) != def.size)) {
        missing = "a " + std::to_string(def.size) + " px face of " + family;
    } else if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) {
        error = "font `" + def.name + "`: fontconfig names no file for " + family;
    } else {
        file.path = reinterpret_cast<const char*>(path);
        file.index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

} // namespace

bool font_files_find(const std::vector<FontDef>& defs, std::vector<FontFile>& files, std::string& error) {
    files.clear();
    FcConfig* config = FcInitLoadConfig(); // the system's configuration, fonts not read yet
    if (!config) {
        error = "cannot read the fontconfig configuration";
        return false;
    }
    bool ok = FcConfigParseAndLoadFromMemory(config, fc(accept_families(defs)), FcTrue) &&
              FcConfigBuildFonts(config);
    if (!ok) error = "cannot list the installed fonts through fontconfig";
    // Every missing face is looked for, so one message names every package to install.
    std::string first_missing;
    int missing_count = 0;
    std::vector<std::string> packages;
    for (std::size_t i = 0; ok && i < defs.size(); ++i) {
        FontFile file;
        std::string missing;
        if (find_one(config, defs[i], file, missing, error)) {
            files.push_back(file);
        } else if (missing.empty()) {
            ok = false;
        } else {
            if (missing_count++ == 0)
                first_missing = "font `" + defs[i].name + "`: " + missing + " is not installed";
            if (std::find(packages.begin(), packages.end(), defs[i].package) == packages.end())
                packages.push_back(defs[i].package);
        }
    }
    FcConfigDestroy(config);
    if (ok && missing_count > 0) {
        ok = false;
        error = first_missing;
        if (missing_count == 2) error += ", nor is one more font";
        if (missing_count > 2) error += ", nor are " + std::to_string(missing_count - 1) + " more fonts";
        error += packages.size() == 1 ? " (install the Debian package" : " (install the Debian packages";
        for (const std::string& p : packages) error += " " + p;
        error += ")";
    }
    if (!ok) files.clear();
    return ok;
}

} // namespace rt
