// Finding the game's data: the folder given, the build tree's, or the installed one found from
// where the binary is.
#include "platform/data_dir.h"

#include <filesystem>
#include <vector>

namespace rt {

bool find_data_dir(const std::string& option, const char* argv0, std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (!option.empty()) {
        dir = option;
        return true;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    const fs::path bin = exe.parent_path();
    std::vector<fs::path> places = {bin / "data", (bin / NA_DATA_FROM_BINDIR).lexically_normal()};
    if (fs::path(NA_INSTALLED_DATA_DIR) != places.back()) places.push_back(NA_INSTALLED_DATA_DIR);
    std::string looked;
    for (const fs::path& cand : places) {
        if (fs::exists(cand / "sprites" / "sprites.manifest", ec)) {
            dir = fs::weakly_canonical(cand, ec).string();
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + cand.string();
    }
    error = "cannot find the game data (looked in " + looked + "); give its folder with --data-dir DIR";
    return false;
}

} // namespace rt
