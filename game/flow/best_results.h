// The player's best results: the furthest day reached and the best paycheck, kept in
// $XDG_DATA_HOME/nightacre/best.ini across runs and shown discreetly on the menu. Only games a
// player played count (not --input or --autoplay).
#pragma once

#include <string>

struct BestResults {
    double furthestDay = 0; // 6 once a game was won
    double bestPaycheck = 0;
};

bool best_results_parse(const std::string& text, BestResults& out, std::string& why);
std::string best_results_format(const BestResults& b);

// Reads the file (nothing recorded when it is missing; one warning when it is broken).
void best_results_load();
// A game ended on `day` with `money`: kept (and saved) where it beats the best so far.
void best_results_record(double day, double money);
const BestResults& best_results();
// The menu's line, empty while nothing is recorded.
std::string best_results_text();
