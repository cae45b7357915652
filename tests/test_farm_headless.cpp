// The game binary plays a scripted first day in the real farm room: three seeds from the seed box,
// planted beside the barrel and the sell box, two buckets of water thrown on them, the fruit
// picked at dusk and thrown on the sell box, and ammunition bought with the takings.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Input script in the --input format, written as the farmer's moves: held keys walk 3 px a step.
class Script {
  public:
    int step = 2; // the farm's first step with input
    void walk(char key, int steps) {
        out_ << step << " key_down " << key << "\n" << step + steps << " key_up " << key << "\n";
        step += steps + 1;
    }
    void right_click(double x, double y) {
        out_ << step << " mouse_move " << x << " " << y << "\n" << step << " mouse_down right\n";
        out_ << step + 1 << " mouse_up right\n";
        step += 2;
    }
    void wait_until(int s) { step = std::max(step, s); }
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

// The number after `"key":` in `line`, starting the search at `from`; NaN when absent.
double number_after(const std::string& line, const std::string& key, std::size_t from = 0) {
    auto p = line.find("\"" + key + "\":", from);
    if (p == std::string::npos) return std::nan("");
    return std::strtod(line.c_str() + p + key.size() + 3, nullptr);
}

struct Frame {
    int step = 0;
    double money = std::nan("");
    std::vector<double> fruitGrowth; // of every plant, in creation order
    std::string line;
};

std::vector<Frame> read_dump(const std::string& path) {
    std::vector<Frame> frames;
    std::ifstream f(path);
    for (std::string l; std::getline(f, l);) {
        Frame fr;
        fr.step = int(number_after(l, "step"));
        auto lc = l.find("\"object\":\"obj_levelcontroller\"");
        if (lc != std::string::npos) fr.money = number_after(l, "money", lc);
        for (auto p = l.find("\"object\":\"obj_plant\""); p != std::string::npos;
             p = l.find("\"object\":\"obj_plant\"", p + 1))
            fr.fruitGrowth.push_back(number_after(l, "fruitGrowth", p));
        fr.line = std::move(l);
        frames.push_back(std::move(fr));
    }
    return frames;
}

const Frame* at_step(const std::vector<Frame>& frames, int step) {
    for (const auto& f : frames)
        if (f.step == step) return &f;
    return nullptr;
}

} // namespace

TEST(FarmHeadless, ADaysWorkPaysForAPurchase) {
    // The farmer starts at (480, 300). S = (831, 129) is within reach of the barrel, the sell box and
    // three cells of row 5 (centres x 784, 816, 848, y 176); the seed box spot is (111, 129).
    Script s;
    s.walk('A', 123);
    s.walk('W', 57);
    s.right_click(112, 95); // a seed
    s.walk('D', 240);
    s.right_click(790, 170); // planted in cell (24, 5)
    for (double cx : {816.0, 848.0}) {
        s.walk('A', 240);
        s.right_click(112, 95);
        s.walk('D', 240);
        s.right_click(cx, 170);
    }
    s.right_click(784, 95);     // water
    s.right_click(800, 176);    // a puddle between the first two plants
    s.wait_until(s.step + 182); // the barrel refills
    s.right_click(784, 95);
    s.right_click(848, 176);
    s.wait_until(10805); // dusk is at step 10801; the fruit stops growing then
    for (double cx : {784.0, 816.0, 848.0}) {
        s.right_click(cx, 170);  // pick
        s.right_click(880, 125); // onto the sell box
    }
    s.wait_until(s.step + 60);
    s.walk('A', 50);
    s.right_click(680, 60); // the ammunition crate
    const int end = s.step + 20;

    const auto dir = std::filesystem::path(testing::TempDir());
    const std::string run = "na_farm_day_" + std::to_string(getpid());
    const std::string input = (dir / (run + ".input")).string(), dump = (dir / (run + ".jsonl")).string();
    std::ofstream(input) << s.text();
    const std::string cmd = std::string(NA_GAME_BINARY) + " --headless --seed 1 --room room_farm --input " +
                            input + " --dump " + dump + " --dump-every 50 --frames " + std::to_string(end) +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto frames = read_dump(dump);

    const Frame* dusk = at_step(frames, 10800);
    const Frame* sold = at_step(frames, 10900);
    const Frame* bought = at_step(frames, 10950);
    ASSERT_TRUE(dusk && sold && bought);
    ASSERT_EQ(dusk->fruitGrowth.size(), 3u);
    double value = 0;
    for (double g : dusk->fruitGrowth) {
        EXPECT_GT(g, 80) << "every fruit is ripe by dusk";
        value += g / 100;
    }
    EXPECT_EQ(dusk->money, 0);
    EXPECT_NEAR(sold->money, 10 * value, 1e-6);
    EXPECT_GE(sold->money, 25);
    EXPECT_NEAR(bought->money, sold->money - 25, 1e-6);

    // The dump carries what the farm's state is read by.
    for (const char* key : {"\"plantGrowth\":", "\"plantGridCell\":1", "\"heldItem\":", "\"weaponType\":",
                            "\"showCost\":", "\"showName\":\"Axe\"", "\"showName\":\"AMMO\""})
        EXPECT_NE(dusk->line.find(key), std::string::npos) << key;
}
