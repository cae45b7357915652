// Where the game's data is: given, in a build tree, or installed.
#pragma once

#include <string>

namespace rt {

// Finds the data folder: --data-dir, else `data` beside the binary (a build tree), else the installed
// data folder relative to the binary (so a moved install still runs), else where the build was
// configured to install it. When none holds the game data, `error` names every place looked.
bool find_data_dir(const std::string& option, const char* argv0, std::string& dir, std::string& error);

} // namespace rt
