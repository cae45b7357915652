// libFuzzer entry: the input-script (and recording), player's-file and command-line parsers on
// arbitrary bytes. Built and run by tools/soak/fuzz.sh; a crash, hang or sanitizer report is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/key_values.h"
#include "input/script.h"
#include "platform/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    rt::InputScript script;
    std::string error;
    if (rt::parse_input_script(text, "fuzz.txt", script, error)) {
        // Whatever is accepted must read back the same.
        std::string again;
        for (const auto& e : script.events) again += rt::format_input_event(e) + "\n";
        rt::InputScript second;
        if (!rt::parse_input_script(again, "again.txt", second, error) ||
            second.events.size() != script.events.size())
            __builtin_trap();
        // A recording ends at or after everything it holds.
        if (script.ended && !script.events.empty() && script.events.back().step > script.end)
            __builtin_trap();
    } else if (error.rfind("fuzz.txt:", 0) != 0) {
        __builtin_trap(); // every refusal names the file and line
    }
    // The same bytes as a player's file: every line kept, numbered in order, without its line end.
    const std::vector<rt::KeyLine> lines = rt::read_key_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].number != int(i) + 1 || lines[i].text.find('\n') != std::string::npos) __builtin_trap();
    // The same bytes as a command line, split at NULs and newlines.
    std::vector<std::string> args = {"nightacre"};
    std::string cur;
    for (char c : text) {
        if (c == '\0' || c == '\n') {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    args.push_back(cur);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    rt::Options o;
    if (!rt::parse_options(int(args.size()), argv.data(), o, error) && error.empty()) __builtin_trap();
    return 0;
}
