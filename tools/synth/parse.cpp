// Line splitting and unit-aware numbers for the synthesiser's sources.
#include "parse.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace synth {

std::vector<Line> read_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SourceError(path + ": cannot open");
    std::vector<Line> lines;
    std::string text;
    // Blank and comment-only lines are dropped but still counted, so Line::number matches the
    // file.
    for (int n = 1; std::getline(in, text); ++n) {
        // '#' starts a comment at the start of a word only, so sharps like "f#4" survive.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.resize(i);
                break;
            }
        std::istringstream words(text);
        Line line{n, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

double number(const std::string& word, const std::string& where) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // Nothing was consumed, so the word does not begin with a number.
    if (end == word.c_str()) throw SourceError(where + ": '" + word + "' is not a number");
    // The whole remainder must be a known unit, in exact case: "1.2k" leaves "k" and gives 1200.
    // Decibels stay decibels, and turning them into a gain is the caller's job.
    const std::string unit(end);
    if (unit.empty() || unit == "s" || unit == "Hz" || unit == "dB" || unit == "x") return v;
    if (unit == "ms") return v / 1000.0;
    if (unit == "k" || unit == "kHz") return v * 1000.0;
    if (unit == "%") return v / 100.0;
    throw SourceError(where + ": unknown unit in '" + word + "'");
}

bool key_value(const std::string& word, std::string& key, std::string& value) {
    // Splits at the first '=', so "a=b=c" gives "a" and "b=c". Either side may come out empty, and
    // without '=' both outputs are left untouched.
    const auto eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

} // namespace synth
