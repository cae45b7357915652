// One of the player's files of `key = value` lines (settings, best results), read at start and saved
// key by key: a save re-reads the file under a lock and changes only the keys this run changed, so
// two games at once never undo each other, and nothing the player keeps there is ever lost.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/userfiles.h"

namespace rt {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

class PlayerFile {
  public:
    struct Format {
        std::string what;   // what it holds, for messages: "settings", "best results"
        std::string header; // the comment lines a new file starts with, each ending in a newline
        // Whether `value` is one `key` can take; keys of other versions of the game are taken as they
        // are and kept.
        std::function<bool(const std::string& key, const std::string& value)> takes;
    };
    // The value a save writes for `key`: this run's `ours` combined with what the file holds now
    // (null when it holds nothing for the key that it can take).
    using Merge = std::function<std::string(const std::string& key, const std::string* in_file,
                                            const std::string& ours)>;

    // Reads `dir`/nightacre/`name`. A file that cannot be read (not a regular file, larger than
    // 64 KiB, not permitted) is warned about once and never written this run; bad lines are named in
    // one warning (file:line) and the good ones are used.
    void load(UserDir dir, const std::string& name, Format format);
    // What the good lines gave at load, or at the last save, in file order (a key given twice: the
    // last one counts).
    const KeyValues& values() const { return values_; }

    // Writes `changes` over the file as it is now, each through `merge` when given (else this run's
    // value wins). Lines it cannot take are dropped, after the whole file is kept beside itself as
    // NAME.broken. Not under --input or --autoplay. A save that cannot be made warns once (the
    // values hold for this run) and returns false.
    bool save(const KeyValues& changes, const Merge& merge = {});
    const std::string& path() const { return path_; }

  private:
    bool fail(const std::string& why);
    std::string path_;
    UserDir dir_ = UserDir::Config;
    Format format_;
    KeyValues values_;
    bool hands_off_ = false; // it could not be read at start: it stays as it is
    bool warned_ = false;    // a save has failed and said so
};

} // namespace rt
