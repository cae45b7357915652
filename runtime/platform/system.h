// What differs between the systems the game runs on, behind one set of calls: files by UTF-8 name
// (Windows takes UTF-16), replacing a file atomically, the program's own path, the player's
// folders and the process's CPU time. platform/posix/ answers for Linux (and the browser),
// platform/windows/ for Windows.
#pragma once

#include <string>

namespace rt {

// Files by UTF-8 name, opened as the C library's descriptors (binary, never inherited by programs
// the game starts); -1 with errno set on failure.
int sys_open_write(const std::string& path); // created, or emptied if it exists
int sys_open_read(const std::string& path);
// A new file beside `path` with a name no other file has (`made`), to be renamed over it.
int sys_open_new_beside(const std::string& path, std::string& made);
// Everything written to `fd` is on the disk.
bool sys_sync(int fd);
// Puts `from` in place of `to` in one step: anyone opening `to` sees the old file or the new, never
// a mixture or nothing. False with errno set.
bool sys_replace(const std::string& from, const std::string& to);
bool sys_remove(const std::string& path);

enum class PathKind { Missing, File, Folder, Other, Unknown };
// What is at `path`; Unknown (with errno) when the system cannot tell, such as a folder on the way
// that cannot be searched.
PathKind sys_path_kind(const std::string& path);
// Whether this process may write the file, or make files in the folder (with errno when not).
bool sys_may_write(const std::string& path, bool folder);

// The player's own files are read warily. Opens `path` for reading at once: never waiting for a
// pipe's writer, never taking a terminal as the game's own; -1 with errno set on failure.
int sys_open_read_now(const std::string& path);
// What the open file `fd` is and its size in bytes; `what` names anything but a file or a folder for
// a message ("a pipe", "a device").
PathKind sys_open_kind(int fd, long long& size, std::string& what);
// Whether the file's owner has made it read-only. (On Linux root may write anything, so the
// permissions decide, not an access check.)
bool sys_read_only(const std::string& path);
// Gives the new file `fd` the permissions of the file at `like`, if there is one, so a file kept
// private stays private when it is replaced.
void sys_keep_permissions(int fd, const std::string& like);

// The running program's own file, as a UTF-8 path; empty when the system cannot say.
std::string sys_program_path();

// The folder for the player's files of a kind, without the game's own name: on Linux
// $XDG_CONFIG_HOME (else ~/.config) for settings and $XDG_DATA_HOME (else ~/.local/share) for
// results; on Windows the roaming application data folder (%APPDATA%) for both. Empty when the
// system gives none.
enum class UserDir; // platform/userfiles.h
std::string sys_user_folder(UserDir dir);
// The game's folder within it: "nightacre" on Linux, "Nightacre" on Windows, as each system's
// programs name theirs.
extern const char* const kUserFolderName;

// CPU seconds this process has used, on all its threads.
double sys_cpu_seconds();
// The CPUs this process may run on (at least 1): those of its affinity mask where the system keeps
// one, so a game started under `taskset -c 0` knows it has one; else the machine's.
int sys_usable_cpus();

// First thing the program does. On Windows: the command line again as UTF-8 (argv arrives in the
// system's code page), C files opened by UTF-8 name, and messages sent to the console the program
// was started from, if any (the game is a windowed program with no console of its own).
void sys_start(int& argc, char**& argv);
// A message for the player, one line, on standard error; on Windows also kept for a message box
// when the program has nowhere to print (started from Explorer or a shortcut).
void sys_say(const std::string& line);
// The end of the program with `status`: a failed run that could print nowhere shows what it said in
// a message box, unless it ran headless, where nobody would be there to close it.
int sys_stop(int status, bool headless);

} // namespace rt
