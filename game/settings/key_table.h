// The keys of a player's file as a table of rows, each read into and written from the values the
// game keeps (Settings, BestResults): a row found by its key, whether a value is one its key can
// take, and a whole file's text read through the table.
#pragma once

#include <string>

#include "base/key_values.h"

// The row of `key`, or null when the table has none (a key of another version of the game).
template <class Rows> const auto* key_row(const Rows& rows, const std::string& key) {
    for (const auto& row : rows)
        if (key == row.name) return &row;
    return static_cast<decltype(&*std::begin(rows))>(nullptr);
}

// Whether `value` is one `key` can take; keys the table does not know are taken as they are.
template <class Values, class Rows>
bool key_takes(const Rows& rows, const std::string& key, const std::string& value) {
    Values scratch;
    const auto* row = key_row(rows, key);
    return !row || row->read(value, scratch);
}

// A file's text read into `out` (from the defaults): every good line counts. False, with the first bad
// line, when a line is not `key = value` or holds a value its key cannot take.
template <class Values, class Rows>
bool read_through_keys(const Rows& rows, const std::string& text, Values& out, std::string& why) {
    Values values;
    bool ok = true;
    for (const rt::KeyLine& l : rt::read_key_lines(text)) {
        const auto* row = l.kind == rt::KeyLine::Pair ? key_row(rows, l.key) : nullptr;
        const bool bad = l.kind == rt::KeyLine::Bad || (row && !row->read(l.value, values));
        if (bad && ok) why = "line " + std::to_string(l.number) + ": `" + l.text + "`";
        ok &= !bad;
    }
    out = values;
    return ok;
}
