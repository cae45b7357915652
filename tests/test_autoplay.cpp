// The built-in player through the game binary: a whole game to its end screen with a full summary
// line, wins on the first twenty seeds, and a recorded bot game that replays headless to the very same state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "run_command.h"

namespace {

Outcome run(const std::string& args) { return run_command(std::string(NA_GAME_BINARY) + " " + args); }

std::string temp(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) /
            ("na_autoplay_" + std::to_string(getpid()) + "_" + name))
        .string();
}

std::string last_line(const std::string& path) {
    std::ifstream f(path);
    std::string line, last;
    while (std::getline(f, line))
        if (!line.empty()) last = line;
    return last;
}

// key=value pairs of the summary line, empty when there is none.
std::map<std::string, std::string> summary_fields(const std::string& out) {
    std::map<std::string, std::string> f;
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(result=\S+( \w+=\S+)*)"))) return f;
    std::string line = m.str();
    std::regex kv(R"((\w+)=(\S+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kv); it != std::sregex_iterator(); ++it)
        f[(*it)[1]] = (*it)[2];
    return f;
}

TEST(Autoplay, PlaysAWholeGameToTheEndScreen) {
    Outcome r = run("--headless --autoplay --seed 3");
    ASSERT_EQ(r.status, 0) << r.out;
    auto f = summary_fields(r.out);
    for (const char* key : {"result", "day", "money", "kills", "fruit_sold", "purchases", "steps"})
        EXPECT_TRUE(f.count(key)) << "missing " << key << " in: " << r.out;
    ASSERT_TRUE(f.count("result") && f.count("day") && f.count("steps")) << r.out;
    // An end screen was reached and left: the game ran to its end, not to a frame limit.
    EXPECT_TRUE(f["result"] == "win" || f["result"] == "loss") << r.out;
    // The bot survives at least into the third night, and farms and fights on the way.
    EXPECT_GE(std::stod(f["day"]), 3) << r.out;
    EXPECT_GT(std::stod(f["kills"]), 0) << r.out;
    EXPECT_GT(std::stod(f["fruit_sold"]), 0) << r.out;
    EXPECT_GT(std::stod(f["purchases"]), 0) << r.out;
    // Five days and five nights of 180 s at 60 steps a second come before any win.
    if (f["result"] == "win") { EXPECT_GT(std::stoll(f["steps"]), 10 * 180 * 60) << r.out; }
}

// The bot is a yardstick for the game's pace: it has to beat the first twenty seeds, not only one.
// The games run a few at a time, each in its own process.
TEST(Autoplay, WinsEachOfTheFirstTwentySeeds) {
    constexpr int kSeeds = 20, kAtOnce = 5;
    for (int first = 1; first <= kSeeds; first += kAtOnce) {
        std::vector<std::future<Outcome>> games;
        for (int seed = first; seed < first + kAtOnce && seed <= kSeeds; ++seed)
            games.push_back(std::async(std::launch::async, [seed] {
                return run("--headless --autoplay --seed " + std::to_string(seed));
            }));
        for (std::size_t k = 0; k < games.size(); ++k) {
            Outcome r = games[k].get();
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(summary_fields(r.out)["result"], "win") << "seed " << first + int(k) << ": " << r.out;
        }
    }
}

TEST(Autoplay, RecordedGameReplaysToTheSameState) {
    // Far enough for two days, a night and the shop to have happened; the frame count is also the
    // dump interval so the last frame is the one dumped.
    const std::string frames = "40000";
    const std::string rec = temp("rec.txt"), d1 = temp("d1.jsonl"), d2 = temp("d2.jsonl");
    Outcome a = run("--headless --autoplay --seed 5 --frames " + frames + " --record " + rec + " --dump " +
                    d1 + " --dump-every " + frames);
    ASSERT_EQ(a.status, 0) << a.out;
    {
        std::ifstream f(rec);
        std::string header, seed;
        std::getline(f, header);
        std::getline(f, seed);
        EXPECT_EQ(seed, "seed 5") << "the seed follows the recording's header";
    }
    Outcome b = run("--headless --input " + rec + " --frames " + frames + " --dump " + d2 + " --dump-every " +
                    frames);
    ASSERT_EQ(b.status, 0) << b.out;
    std::string l1 = last_line(d1), l2 = last_line(d2);
    ASSERT_FALSE(l1.empty());
    EXPECT_NE(l1.find("\"step\":" + frames), std::string::npos);
    EXPECT_NE(l1.find("room_farm"), std::string::npos)
        << "the bot should still be farming at step " << frames;
    EXPECT_TRUE(l1 == l2) << "replay differs from the recorded game at step " << frames;
    std::filesystem::remove(rec);
    std::filesystem::remove(d1);
    std::filesystem::remove(d2);
}

} // namespace
