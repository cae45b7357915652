// Finds the installed file of each font by family, style and pixel size through fontconfig.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct FontDef {
    std::string name;
    std::string family;  // fontconfig family, e.g. "Terminus (TTF)"
    std::string style;   // e.g. "Regular", "Medium"; empty takes the family's default face
    std::string package; // the Debian package that installs it, named when it is missing
    int size = 12;       // pixel size
};

struct FontFile {
    std::string path;
    int index = 0; // face within the file
};

// One file per definition, in order. Bitmap faces are accepted for the families asked for (Debian
// hides them from fontconfig by default). A family, style or bitmap size that is not installed is
// an error naming the package: fontconfig's nearest match is never taken in its place. When several
// are missing, the error names the first and every package that would install them.
bool font_files_find(const std::vector<FontDef>& defs, std::vector<FontFile>& files, std::string& error);

} // namespace rt
