// The player's best results: the furthest day reached and the best paycheck, kept in
// $XDG_DATA_HOME/nightacre/best.ini across runs and shown discreetly on the menu. Only games a
// player played count (not --input or --autoplay).
#pragma once

#include <string>

struct BestResults {
    double furthestDay = 0; // 6 once a game was won
    double bestPaycheck = 0;
    bool tutorialDone = false; // the first day's prompts have all been followed once
};

// A best-results file's text read into `out` (from nothing recorded): every good line counts. False,
// with the first bad line, when a line is not `key = value` or holds a value out of its range.
bool best_results_parse(const std::string& text, BestResults& out, std::string& why);

// Reads the file (nothing recorded when it is missing; one warning naming each line it cannot take).
void best_results_load();
// A game ended on `day` with `money`: kept (and saved) where it beats the best so far. Saving keeps
// the best of this run and of what the file holds then (another game may have run meanwhile).
void best_results_record(double day, double money);
const BestResults& best_results();
// The first day's prompts have all been followed: kept (and saved) so they show no more.
void best_results_tutorial_done();
// The menu's line, empty while nothing is recorded.
std::string best_results_text();
