// The player's own files (settings, best results): where they live by the XDG rules, reading them,
// and replacing them atomically, so a crash or a full disk never leaves half a file behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class UserDir { Config, Data };
// On Linux $XDG_CONFIG_HOME/nightacre/NAME (else ~/.config/...), or $XDG_DATA_HOME/nightacre/NAME
// (else ~/.local/share/...); relative XDG values are ignored, as the rules say. On Windows
// %APPDATA%\Nightacre\NAME for both. Empty when the system gives no folder.
std::string userfile_path(UserDir dir, const std::string& name);
// Reads the whole file. False when it cannot be read; `missing` tells a file that is not there.
bool userfile_read(const std::string& path, std::string& out, bool& missing);
// Writes `text` to a new file beside `path` and renames it over `path`, creating the folder first.
// False with the reason (nothing of the old file is lost then).
bool userfile_write(const std::string& path, const std::string& text, std::string& error);

// The files' format: `key = value` lines; blank lines and lines starting with # are skipped.
// False, with the line and the reason, at the first line of any other shape.
using KeyValues = std::vector<std::pair<std::string, std::string>>;
bool parse_key_values(const std::string& text, KeyValues& out, std::string& why);
// A number written so it reads back as exactly the same value.
std::string exact_number(double v);
// A whole text as a number (nothing else on it, finite); false otherwise.
bool read_number(const std::string& text, double& out);
// The same, and only a number from `lo` to `hi`; `out` is left alone otherwise.
bool read_number_in(const std::string& text, double lo, double hi, double& out);

// Whether this run may write the player's files: not when a script (--input) or the built-in
// player (--autoplay) plays, so replays and demos leave them alone. Off until the program says so.
void userfiles_set_writable(bool on);
bool userfiles_writable();

} // namespace rt
