// The golden run: a scripted farm game from the first morning into night 1 must give the very same
// state, hashed every 250 steps, whatever is changed underneath. NA_UPDATE_REFERENCES=1 rewrites
// the hashes (only for a change to the rules that is meant).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"

namespace {

const std::string kGolden = std::string(NA_SOURCE_DIR) + "/tests/golden/";

std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// "STEP HASH" per dump line, as the hashes file holds them.
std::vector<std::string> hashed_lines(const std::string& dump) {
    std::ifstream f(dump);
    std::vector<std::string> out;
    for (std::string line; std::getline(f, line);) {
        auto comma = line.find(',');
        std::ostringstream s;
        s << line.substr(8, comma - 8) << ' ' << std::hex << fnv1a(line);
        out.push_back(s.str());
    }
    return out;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(f, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

} // namespace

TEST(GoldenRun, ScriptedFarmRunKeepsTheSameStateIntoTheFirstNight) {
    // The same state whatever the player chose: every assist on (as they start) or off, and a
    // script is never rebound, so the same run under the player's own controls (walking swapped,
    // jump and fire on letters, the pause on P; the defaults left behind then do nothing) too.
    const struct Case {
        const char* name;
        const char* args;
        const char* settings; // settings.ini of the run, or empty for none
    } cases[] = {
        {"as the player finds it", "", ""},
        {"designed look", " --designed-look", ""},
        {"the player's own controls", "",
         "bind_key_walk_up = 22\nbind_key_walk_down = 26\nbind_key_jump = 13\nbind_key_fire = 9\n"
         "bind_key_slot_3 = 16\nbind_key_pause = 19\nbind_pad_jump = x\n"},
    };
    const std::string file = kGolden + "farm_run.hashes";
    const bool update = [] {
        const char* u = std::getenv("NA_UPDATE_REFERENCES");
        return u && std::string(u) == "1";
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir =
            std::filesystem::path(testing::TempDir()) / ("na_golden_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config" / "nightacre");
        if (*c.settings) std::ofstream(dir / "config" / "nightacre" / "settings.ini") << c.settings;
        const std::string dump = (dir / "dump.jsonl").string();
        Outcome r = run_command("XDG_CONFIG_HOME=" + (dir / "config").string() + " " + NA_GAME_BINARY +
                                " --headless --room room_farm" + c.args + " --input " + kGolden +
                                "farm_run.txt --frames 13000 --dump " + dump + " --dump-every 250");
        ASSERT_EQ(r.status, 0) << r.out;
        auto got = hashed_lines(dump);
        ASSERT_EQ(got.size(), 52u) << "the dump should hold steps 250, 500, ... 13000";
        if (update) {
            std::ofstream out(file);
            out << "# step and FNV-1a hash of the state dump of farm_run.txt (see test_golden_run.cpp)\n";
            for (auto& l : got) out << l << '\n';
            GTEST_SKIP() << "rewrote " << file;
        }
        auto want = read_lines(file);
        ASSERT_EQ(want.size(), got.size()) << file;
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "the state first differs at this dump line; the rules changed";
        std::filesystem::remove_all(dir);
    }
}
