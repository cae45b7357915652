// Finding the game's data: the folder given, the build tree's, or the installed one found from
// where the binary is.
#include "platform/data_dir.h"

#include <filesystem>
#include <vector>

#include "base/files.h"
#include "platform/system.h"

namespace rt {

// The first candidate that holds the sprite manifest wins, so the order of `places` is the order
// of preference; `dir` is left untouched on failure.
bool find_data_dir(const std::string& option, const char* argv0, std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    // A given folder is taken as it stands, with no look for the manifest here.
    if (!option.empty()) {
        dir = option;
        return true;
    }
    std::error_code ec;
    fs::path exe = utf8_path(sys_program_path());
    if (exe.empty() && argv0) exe = fs::absolute(utf8_path(argv0), ec);
    const fs::path bin = exe.parent_path();
    // Normalising folds any `..` by text alone (`/opt/bin/../share` becomes `/opt/share`), so the
    // comparison below can spot the same folder and not list it twice.
    std::vector<fs::path> places = {bin / "data", (bin / NA_DATA_FROM_BINDIR).lexically_normal()};
    const fs::path installed = utf8_path(NA_INSTALLED_DATA_DIR);
    if (!installed.empty() && installed != places.back()) places.push_back(installed);
    std::string looked;
    for (const fs::path& cand : places) {
        // With `ec` passed, an unreadable place counts as not found instead of throwing.
        if (fs::exists(cand / "sprites" / "sprites.manifest", ec)) {
            dir = path_utf8(fs::weakly_canonical(cand, ec));
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + path_utf8(cand);
    }
    error = "cannot find the game data (looked in " + looked + "); give its folder with --data-dir DIR";
    return false;
}

} // namespace rt
