// Finds the installed file of each font by family, style and pixel size through fontconfig.
#pragma once

#include <string>
#include <vector>

#include "draw/font.h"

namespace rt {

// One file per definition, in order. Bitmap faces are accepted for the families asked for (Debian
// hides them from fontconfig by default). A family, style or bitmap size that is not installed is
// an error naming the package: fontconfig's nearest match is never taken in its place. When several
// are missing, the error names the first and every package that would install them.
bool font_files_find(const std::vector<FontDef>& defs, std::vector<FontFile>& files, std::string& error);

// Finds every font's file and loads them: font i is defs[i], the default font (-1) `fallback`.
bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, std::string& error);

} // namespace rt
