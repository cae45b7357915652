// The player's files' format: `key = value` lines, with blank lines and # comments between them.
// Every line is kept with its number, so a bad one can be named and the good ones written back as
// they were.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct KeyLine {
    enum Kind {
        Note, // blank or a # comment: kept as it is
        Pair, // key = value
        Bad,  // any other shape; `why` says what is wrong ("is not `key = value`")
    };
    Kind kind = Note;
    int number = 0;         // counted from 1
    std::string text;       // the line as the file holds it, without its line end
    std::string key, value; // a pair's, trimmed
    std::string why;
};

// Keys are letters, digits and _ . -; a line longer than 200 bytes or holding a control byte
// other than a tab is bad.
std::vector<KeyLine> read_key_lines(const std::string& text);
// The line that sets `key` to `value`.
std::string key_line(const std::string& key, const std::string& value);

} // namespace rt
