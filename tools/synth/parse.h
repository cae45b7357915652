// Reading the synthesiser's text sources: lines split into words, numbers with units, and errors
// that name the file and line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    int number = 0;
    std::vector<std::string> words; // a word starting with # starts a comment
};

// Splits `path` into non-empty lines of words; throws SourceError if it cannot be read.
std::vector<Line> read_lines(const std::string& path);

// A number with an optional unit: "180ms" and "0.18s" are 0.18, "1.2k" and "1200Hz" are 1200,
// "6%" is 0.06, "-6dB" is -6. Throws SourceError naming `where` when the word is not a number.
double number(const std::string& word, const std::string& where);

// "key=value" split; false if the word has no '='.
bool key_value(const std::string& word, std::string& key, std::string& value);

} // namespace synth
