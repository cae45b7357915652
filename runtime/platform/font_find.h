// Finds the file of each font by family, style and pixel size: the system's through fontconfig (the
// Linux build, whose fonts come from Debian's font packages), or the game's own copies in its data
// folder (builds for systems without fontconfig).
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

// The same in `folder`, with no fontconfig: each face as FreeType names it, the family and style asked
// for at a bitmap strike of the size asked for, else an outline face. A face that is not there is an
// error naming the font and the folder.
bool font_files_in_folder(const std::string& folder, const std::vector<FontDef>& defs,
                          std::vector<FontFile>& files, std::string& error);

// Finds every font's file and loads them: font i is defs[i], the default font (-1) `fallback`. The
// Linux build finds them through fontconfig, every other in the data folder's `fonts`.
bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, const std::string& data_dir,
                std::string& error);

} // namespace rt
