// Finds font files by family through fontconfig, refusing its fallback when a family is missing.
#include "font_find.h"

#include <fontconfig/fontconfig.h>

namespace rt {
namespace {

// The result points into s, so it is valid only while that string lives and stays unchanged; a
// temporary argument lasts to the end of the full expression, which covers the calls made here.
const FcChar8* fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// Escapes text placed between tags, where quotes may stay as they are. A bare ampersand or angle
// bracket in a family name would make the whole configuration fail to parse.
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

// A pattern can hold several values for one property, such as a family's names in different
// languages, so each is tried, ignoring case, until fontconfig reports no value at index n.
bool has_value(FcPattern* p, const char* object, const std::string& want) {
    FcChar8* v = nullptr;
    for (int n = 0; FcPatternGetString(p, object, n, &v) == FcResultMatch; ++n)
        if (FcStrCmpIgnoreCase(v, fc(want)) == 0) return true;
    return false;
}

std::string not_installed(const FontDef& def, const std::string& what) {
    return "font `" + def.name + "`: " + what + " is not installed (install the Debian package " +
           def.package + ")";
}

// fontconfig always answers with some font; the answer counts only if it is the face asked for.
bool find_one(FcConfig* config, const FontDef& def, FontFile& file, std::string& error) {
    const std::string family = "the font family \"" + def.family + "\"";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, fc(def.family));
    if (!def.style.empty()) FcPatternAddString(pattern, FC_STYLE, fc(def.style));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, def.size);
    // FcFontMatch expects both substitutions to have been applied first. They can add other
    // families to the pattern, which is why the match is checked against def rather than against
    // the pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match || !has_value(match, FC_FAMILY, def.family)) {
        if (match) FcPatternDestroy(match);
        error = not_installed(def, family);
        return false;
    }
    bool ok = false;
    // Stays true when the face does not say, which skips the size check below. Only a bitmap face
    // must have the requested size, after rounding: 11.6 passes for 12, 11.4 does not.
    FcBool scalable = FcTrue;
    double pixels = 0;
    FcChar8* path = nullptr;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    if (!def.style.empty() && !has_value(match, FC_STYLE, def.style)) {
        error = not_installed(def, "the style " + def.style + " of " + family);
    } else if (!scalable && (FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixels) != FcResultMatch ||
                             int(pixels + 0.5) != def.size)) {
        error = not_installed(def, "a " + std::to_string(def.size) + " px face of " + family);
    } else if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) {
        error = "font `" + def.name + "`: fontconfig names no file for " + family;
    } else {
        // The path belongs to the match, so it is copied before the match is destroyed.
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
    // On failure files keeps the entries found before the definition that failed.
    files.clear();
    FcConfig* config = FcInitLoadConfig(); // the system's configuration, fonts not read yet
    if (!config) {
        error = "cannot read the fontconfig configuration";
        return false;
    }
    // The accept rules must be in the configuration before the font list is built, because faces
    // are filtered while it is built.
    bool ok = FcConfigParseAndLoadFromMemory(config, fc(accept_families(defs)), FcTrue) &&
              FcConfigBuildFonts(config);
    if (!ok) error = "cannot list the installed fonts through fontconfig";
    for (std::size_t i = 0; ok && i < defs.size(); ++i) {
        FontFile file;
        ok = find_one(config, defs[i], file, error);
        if (ok) files.push_back(file);
    }
    FcConfigDestroy(config);
    return ok;
}

} // namespace rt
