// A player's file: a wary read at start, and saves that merge this run's changes into what the file
// holds at that moment, under a lock, keeping a broken file's copy before it is ever replaced.
#include "platform/player_file.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "base/files.h"
#include "base/key_values.h"
#include "base/printable.h"
#include "platform/file_lock.h"

namespace rt {
namespace {

constexpr int kBadLinesNamed = 3; // a warning names this many bad lines, then counts the rest

void warn(const std::string& message) {
    std::fprintf(stderr, "nightacre: warning: %s\n", printable(message).c_str());
}

// Lines of the file that it cannot take: a wrong shape, or a value its key cannot take.
std::vector<const KeyLine*> bad_lines(const std::vector<KeyLine>& lines, const PlayerFile::Format& f) {
    std::vector<const KeyLine*> bad;
    for (const KeyLine& l : lines)
        if (l.kind == KeyLine::Bad || (l.kind == KeyLine::Pair && !f.takes(l.key, l.value)))
            bad.push_back(&l);
    return bad;
}

// "FILE:LINE: `TEXT` is not ...", the text cut short when it is long.
std::string describe(const std::string& path, const KeyLine& l) {
    const std::string why = l.kind == KeyLine::Bad ? l.why : "is not a value " + l.key + " can take";
    const std::string text = l.text.size() > 60 ? l.text.substr(0, 60) + "..." : l.text;
    return path + ":" + std::to_string(l.number) + ": `" + text + "` " + why;
}

// The first free name of NAME.broken, NAME.broken.2, ... beside the file.
std::string broken_copy_name(const std::string& target) {
    std::error_code ec;
    std::string name = target + ".broken";
    for (int n = 2;
         std::filesystem::symlink_status(utf8_path(name), ec).type() != std::filesystem::file_type::not_found;
         ++n)
        name = target + ".broken." + std::to_string(n);
    return name;
}

} // namespace

void PlayerFile::load(UserDir dir, const std::string& name, Format format) {
    *this = PlayerFile{};
    dir_ = dir;
    format_ = std::move(format);
    path_ = userfile_path(dir, name);
    if (path_.empty()) return;
    std::string text, why;
    const UserRead got = userfile_read(path_, text, why);
    if (got == UserRead::Missing) return;
    if (got == UserRead::Refused) {
        hands_off_ = true;
        warn("cannot read " + path_ + " (" + why + "); it is left as it is, and this run's " + format_.what +
             " are kept in memory only");
        return;
    }
    const std::vector<KeyLine> lines = read_key_lines(text);
    for (const KeyLine& l : lines)
        if (l.kind == KeyLine::Pair && format_.takes(l.key, l.value)) values_.emplace_back(l.key, l.value);
    const std::vector<const KeyLine*> bad = bad_lines(lines, format_);
    if (bad.empty()) return;
    std::string said;
    for (int i = 0; i < int(bad.size()) && i < kBadLinesNamed; ++i) said += describe(path_, *bad[i]) + "; ";
    if (int(bad.size()) > kBadLinesNamed)
        said += "and " + std::to_string(bad.size() - kBadLinesNamed) + " more lines it cannot take; ";
    warn(said + "its other lines are used, and the file is kept beside itself as a .broken copy before it "
                "is next saved");
}

bool PlayerFile::fail(const std::string& why) {
    if (!warned_) warn("the " + format_.what + " cannot be saved (" + why + "); they hold for this run");
    warned_ = true;
    return false;
}

bool PlayerFile::save(const KeyValues& changes, const Merge& merge) {
    if (!userfiles_writable() || changes.empty()) return false;
    if (hands_off_) return false; // said at start
    if (path_.empty())
        return fail(std::string("no folder for it (neither ") +
                    (dir_ == UserDir::Config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME") + " nor HOME is set)");
    const std::string target = userfile_target(path_);
    const std::string folder = path_utf8(utf8_path(target).parent_path());
    std::error_code ec;
    std::filesystem::create_directories(utf8_path(folder), ec);
    if (ec) return fail("cannot make the folder " + folder + ": " + ec.message());
    // Another game may be saving this very moment: what it wrote is read, under the lock, and kept.
    const FolderLock lock(folder);
    std::string text, why;
    const UserRead got = userfile_read(target, text, why);
    if (got == UserRead::Refused) return fail("cannot read " + target + ": " + why);
    if (std::string problem = userfile_write_problem(target); !problem.empty())
        return fail(target + ": " + problem);
    std::vector<KeyLine> lines = read_key_lines(text);
    if (!bad_lines(lines, format_).empty()) {
        const std::string copy = broken_copy_name(target);
        std::string error;
        if (!userfile_write(copy, text, error)) return fail(error);
        std::fprintf(stderr, "nightacre: %s\n",
                     printable(target + " held lines it cannot take; it is kept as " + copy).c_str());
    }
    // This run's changes go where their keys stand; keys the file does not hold yet go at its end.
    std::string out = got == UserRead::Missing ? format_.header : "";
    std::set<std::string> written;
    auto value_for = [&](const std::string& key, const std::string& ours) {
        const std::string* in_file = nullptr;
        for (const KeyLine& l : lines)
            if (l.kind == KeyLine::Pair && l.key == key && format_.takes(l.key, l.value)) in_file = &l.value;
        return merge ? merge(key, in_file, ours) : ours;
    };
    auto change_of = [&](const std::string& key) -> const std::string* {
        for (const auto& [k, v] : changes)
            if (k == key) return &v;
        return nullptr;
    };
    for (const KeyLine& l : lines) {
        if (l.kind == KeyLine::Bad || (l.kind == KeyLine::Pair && !format_.takes(l.key, l.value))) continue;
        if (l.kind == KeyLine::Pair) {
            if (const std::string* ours = change_of(l.key)) {
                if (!written.insert(l.key).second) continue; // given twice: once is enough now
                out += key_line(l.key, value_for(l.key, *ours)) + "\n";
                continue;
            }
        }
        out += l.text + "\n";
    }
    for (const auto& [key, ours] : changes)
        if (written.insert(key).second) out += key_line(key, value_for(key, ours)) + "\n";
    std::string error;
    if (!userfile_write(target, out, error)) return fail(error);
    values_.clear();
    for (const KeyLine& l : read_key_lines(out))
        if (l.kind == KeyLine::Pair) values_.emplace_back(l.key, l.value);
    return true;
}

} // namespace rt
