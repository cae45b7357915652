// Splitting a player's file into its lines and telling their kinds apart.
#include "base/key_values.h"

namespace rt {
namespace {

constexpr std::size_t kLongestLine = 200;

// An all-blank string returns early, because substr would throw on a start of npos.
std::string trim(const std::string& v) {
    const char* ws = " \t\r";
    const auto from = v.find_first_not_of(ws);
    if (from == std::string::npos) return "";
    return v.substr(from, v.find_last_not_of(ws) + 1 - from);
}

bool key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

KeyLine classify(std::string text, int number) {
    KeyLine l;
    l.number = number;
    // Dropped before the line is stored and measured, so a CRLF ending never counts towards the
    // 200.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    l.text = text;
    const std::string t = trim(text);
    // Notes leave before the checks below, so a comment of any length stays a Note.
    if (t.empty() || t[0] == '#') return l;
    l.kind = KeyLine::Bad;
    if (text.size() > kLongestLine) return l.why = "is longer than 200 characters", l;
    // Without the cast, UTF-8 bytes would be negative where char is signed and pass for control
    // characters.
    for (char c : text)
        if ((unsigned char)c < 0x20 && c != '\t') return l.why = "holds a control character", l;
    // The first = splits: "a = b = c" gives key "a" and value "b = c".
    const auto eq = t.find('=');
    const std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
    // A missing = also leaves the key empty, so eq is a real position once this check passes.
    bool plain = !key.empty();
    for (char c : key) plain &= key_char(c);
    if (!plain) return l.why = "is not `key = value`", l;
    l.kind = KeyLine::Pair;
    l.key = key;
    l.value = trim(t.substr(eq + 1));
    return l;
}

} // namespace

std::vector<KeyLine> read_key_lines(const std::string& text) {
    std::vector<KeyLine> lines;
    std::size_t at = 0;
    int number = 0;
    // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" three.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(classify(text.substr(at, end - at), ++number));
        at = end + 1;
    }
    return lines;
}

std::string key_line(const std::string& key, const std::string& value) { return key + " = " + value; }

} // namespace rt
