// best.ini: one table of keys, each read, written and kept at the better of two, read at start and
// saved when beaten.
#include "game/flow/best_results.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/number_text.h"
#include "base/strings.h"
#include "game/settings/key_table.h"
#include "platform/player_file.h"

namespace {

// One key of the file: its text read into the results (false for a value it cannot take), the results
// written as its text, and the better of two results kept in the first.
struct Key {
    const char* name;
    bool (*read)(const std::string& text, BestResults& b);
    std::string (*write)(const BestResults& b);
    void (*keep_better)(BestResults& mine, const BestResults& theirs);
};

template <double BestResults::*field> std::string write_number(const BestResults& b) {
    return rt::exact_number(b.*field);
}
template <double BestResults::*field> void keep_larger(BestResults& mine, const BestResults& theirs) {
    mine.*field = std::max(mine.*field, theirs.*field);
}

const std::array<Key, 3> kKeys = {{
    {"furthest_day",
     [](const std::string& t, BestResults& b) {
         double d = 0;
         if (!rt::read_number_in(t, 0, 6, d) || d != std::floor(d)) return false;
         return b.furthestDay = d, true;
     },
     write_number<&BestResults::furthestDay>, keep_larger<&BestResults::furthestDay>},
    {"best_paycheck",
     [](const std::string& t, BestResults& b) { return rt::read_number_in(t, 0, 1e12, b.bestPaycheck); },
     write_number<&BestResults::bestPaycheck>, keep_larger<&BestResults::bestPaycheck>},
    {"tutorial_done",
     [](const std::string& t, BestResults& b) {
         if (t != "yes" && t != "no") return false;
         return b.tutorialDone = t == "yes", true;
     },
     [](const BestResults& b) { return std::string(b.tutorialDone ? "yes" : "no"); },
     [](BestResults& mine, const BestResults& theirs) { mine.tutorialDone |= theirs.tutorialDone; }},
}};

const Key* key_named(const std::string& name) { return key_row(kKeys, name); }

bool takes(const std::string& key, const std::string& value) {
    return key_takes<BestResults>(kKeys, key, value);
}

const rt::PlayerFile::Format kFormat = {"best results", "# Nightacre's best results, kept by the game.\n",
                                        takes};

struct State {
    rt::PlayerFile file;
    BestResults best;
};

State& st() {
    static State s;
    return s;
}

// Takes in whatever the file holds that is better than what this run knows.
void keep_better_of_file(State& s) {
    for (const auto& [key, value] : s.file.values())
        if (const Key* k = key_named(key)) {
            BestResults theirs = s.best;
            if (k->read(value, theirs)) k->keep_better(s.best, theirs);
        }
}

} // namespace

bool best_results_parse(const std::string& text, BestResults& out, std::string& why) {
    return read_through_keys(kKeys, text, out, why);
}

void best_results_load() {
    State& s = st();
    s.best = BestResults{};
    s.file.load(rt::UserDir::Data, "best.ini", kFormat);
    keep_better_of_file(s);
}

namespace {

// Keeps the better of this run's results and `game`'s, and saves what changed.
void keep_and_save(const BestResults& game) {
    State& s = st();
    rt::KeyValues changes;
    for (const Key& k : kKeys) {
        BestResults better = s.best;
        k.keep_better(better, game);
        if (k.write(better) != k.write(s.best)) changes.emplace_back(k.name, k.write(better));
        s.best = better;
    }
    // Another game may have done better meanwhile: the file keeps the better of each.
    s.file.save(changes, [&](const std::string& key, const std::string* in_file, const std::string& ours) {
        const Key* k = key_named(key);
        BestResults mine = s.best;
        if (k && in_file) {
            BestResults theirs = mine;
            k->read(*in_file, theirs);
            k->keep_better(mine, theirs);
        }
        return k ? k->write(mine) : ours;
    });
    keep_better_of_file(s);
}

} // namespace

void best_results_record(double day, double money) {
    if (!rt::userfiles_writable()) return; // a replay or a demo is nobody's best
    BestResults game = st().best;
    game.furthestDay = day, game.bestPaycheck = money;
    keep_and_save(game);
}

void best_results_tutorial_done() {
    if (!rt::userfiles_writable() || st().best.tutorialDone) return; // a replay teaches nobody
    BestResults game = st().best;
    game.tutorialDone = true;
    keep_and_save(game);
}

const BestResults& best_results() { return st().best; }

std::string best_results_text() {
    const BestResults& b = st().best;
    if (b.furthestDay <= 0) return "";
    const std::string day =
        b.furthestDay >= 6 ? "all five nights survived" : "Day " + rt::string(b.furthestDay);
    return "Best: " + day + ", paycheck $" + rt::string(b.bestPaycheck);
}
