// The player's own files (settings, best results): where they live by the XDG rules, reading them
// warily, and replacing them atomically, so a crash or a full disk never leaves half a file behind.
#pragma once

#include <string>

namespace rt {

enum class UserDir { Config, Data };
// On Linux $XDG_CONFIG_HOME/nightacre/NAME (else ~/.config/...), or $XDG_DATA_HOME/nightacre/NAME
// (else ~/.local/share/...); relative XDG values are ignored, as the rules say. On Windows
// %APPDATA%\Nightacre\NAME for both. Empty when the system gives no folder.
std::string userfile_path(UserDir dir, const std::string& name);

// The largest file of the player's that is read; anything larger is not one the game wrote.
inline constexpr std::size_t kUserFileMost = 64 * 1024;

enum class UserRead {
    Read,    // `out` holds the whole file
    Missing, // nothing is there (nor is a link pointing nowhere)
    Refused, // something is there that is not to be read or replaced: `why` says what
};
// Reads `path` if it is a regular file of at most kUserFileMost bytes (a link is followed). Folders,
// devices, pipes, files it may not read and larger files are refused without blocking or reading
// them.
UserRead userfile_read(const std::string& path, std::string& out, std::string& why);

// The file a path stands for once every symbolic link on the way is followed (the path itself when
// it is none), so a file kept as a link into another folder is replaced where it really lives.
std::string userfile_target(const std::string& path);

// Why the file at `target` must not be replaced even though it could be read, or "" when it may:
// it is read-only (its owner has taken away every write permission).
std::string userfile_write_problem(const std::string& target);

// Writes `text` to a new file in the folder of `target` and renames it over `target`, creating the
// folder first; an existing file's permissions are kept. False with the reason (nothing of the old
// file is lost then).
bool userfile_write(const std::string& target, const std::string& text, std::string& error);

// Whether this run may write the player's files: not when a script (--input) or the built-in
// player (--autoplay) plays, so replays and demos leave them alone. Off until the program says so.
void userfiles_set_writable(bool on);
bool userfiles_writable();

} // namespace rt
