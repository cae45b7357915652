// Files the command line asks for (--dump, --record, --audio-out, --screenshot) and reads (--input):
// checked before the run starts, on every write and at close, so a bad path or a full disk is a clear
// error naming the file and the reason, never a silently short or broken file.
#pragma once

#include <string>
#include <string_view>

#include <cstdint>

namespace rt {

// "cannot write the WHAT PATH: REASON", the reason from the errno value `err`.
std::string file_error(const std::string& what, const std::string& path, int err);

// Why `path` cannot be written, or "" when it can: a folder, its folder missing, or not writable.
// Nothing is created.
std::string output_problem(const std::string& what, const std::string& path);

struct Options;
// The first output the command line names (dump, recording, WAV, screenshots, contact sheet) that
// cannot be written, as a message; "" when all can.
std::string first_output_problem(const Options& o);

// Reads all of `path`, refusing folders and anything unreadable.
bool read_input_file(const std::string& what, const std::string& path, std::string& out, std::string& error);

// A text file of lines (state dumps, recordings), buffered here rather than in stdio so that every
// byte that reached the file is known. After a failed write the file is cut back to its last whole
// line, so what it holds stays readable, and later lines are dropped.
class LineFile {
  public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();

    bool open(const std::string& what, const std::string& path, std::string& error);
    bool is_open() const { return fd_ >= 0; }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void line(std::string_view text); // appends `text` and a newline
    // Writes what is buffered and closes the file; false, with the first error, if any write failed.
    bool close(std::string& error);
    // Writes what is buffered (lines are otherwise written a few kilobytes at a time).
    void flush();

  private:
    int fd_ = -1;
    std::string what_, path_, buf_, error_;
    long long on_disk_ = 0; // bytes written so far, all of them whole lines
};

// A picture of w x h 0xAARRGGBB words, `pitch` bytes from one row to the next.
struct PngPixels {
    const std::uint32_t* argb = nullptr;
    int w = 0, h = 0, pitch = 0;
};
// Writes `pixels` to `path` as PNG. The picture is encoded in memory and then written with every
// write checked; a file left half-written is removed rather than left broken.
bool write_png(const PngPixels& pixels, const std::string& what, const std::string& path, std::string& error);

} // namespace rt
