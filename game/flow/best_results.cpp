// best.ini: the furthest day and the best paycheck, read at start and written when beaten.
#include "game/flow/best_results.h"

#include <cmath>
#include <cstdio>

#include "base/strings.h"
#include "platform/userfiles.h"

namespace {

struct State {
    BestResults best;
    bool write_warned = false;
};

State& st() {
    static State s;
    return s;
}

std::string path() { return rt::userfile_path(rt::UserDir::Data, "best.ini"); }

} // namespace

bool best_results_parse(const std::string& text, BestResults& out, std::string& why) {
    rt::KeyValues kv;
    BestResults b;
    if (!rt::parse_key_values(text, kv, why)) return false;
    for (const auto& [key, value] : kv) {
        bool ok = true;
        if (key == "furthest_day")
            ok = rt::read_number_in(value, 0, 6, b.furthestDay) && b.furthestDay == std::floor(b.furthestDay);
        else if (key == "best_paycheck")
            ok = rt::read_number_in(value, 0, 1e12, b.bestPaycheck);
        if (!ok) {
            why = key + " = " + value + " is not a value it can take";
            return false;
        }
    }
    out = b;
    return true;
}

std::string best_results_format(const BestResults& b) {
    std::string out = "# Nightacre's best results, kept by the game.\n";
    out += "furthest_day = " + rt::exact_number(b.furthestDay) + "\n";
    out += "best_paycheck = " + rt::exact_number(b.bestPaycheck) + "\n";
    return out;
}

void best_results_load() {
    State& s = st();
    s = State{};
    const std::string file = path();
    std::string text, why;
    bool missing = true;
    if (!file.empty() && rt::userfile_read(file, text, missing)) {
        if (!best_results_parse(text, s.best, why))
            std::fprintf(
                stderr,
                "nightacre: warning: %s is broken (%s); the best results start again, and the file is "
                "replaced at the next game\n",
                file.c_str(), why.c_str());
    } else if (!file.empty() && !missing) {
        std::fprintf(stderr, "nightacre: warning: cannot read %s; the best results are not shown\n",
                     file.c_str());
    }
}

void best_results_record(double day, double money) {
    State& s = st();
    if (!rt::userfiles_writable()) return; // a replay or a demo is nobody's best
    bool better = false;
    if (day > s.best.furthestDay) s.best.furthestDay = day, better = true;
    if (money > s.best.bestPaycheck) s.best.bestPaycheck = money, better = true;
    if (!better) return;
    const std::string file = path();
    std::string error = "no folder for it (neither XDG_DATA_HOME nor HOME is set)";
    if ((file.empty() || !rt::userfile_write(file, best_results_format(s.best), error)) && !s.write_warned) {
        s.write_warned = true;
        std::fprintf(stderr, "nightacre: warning: the best results cannot be saved (%s)\n", error.c_str());
    }
}

const BestResults& best_results() { return st().best; }

std::string best_results_text() {
    const BestResults& b = st().best;
    if (b.furthestDay <= 0) return "";
    const std::string day =
        b.furthestDay >= 6 ? "all five nights survived" : "Day " + rt::string(b.furthestDay);
    return "Best: " + day + ", paycheck $" + rt::string(b.bestPaycheck);
}
