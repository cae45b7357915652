// 16-bit PCM WAV files for the mixer: reading a file's layout, and writing the recording of the mix.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rt::wav {

// Where the samples of a 16-bit PCM file are and how they are laid out.
struct Info {
    int channels = 0;        // 1 or 2
    int rate = 0;            // frames per second
    int64_t frames = 0;      // frames in the data chunk
    int64_t data_offset = 0; // byte offset of the first sample
};

// Reads and checks the header of `path`: RIFF/WAVE, PCM, 16 bits, mono or stereo, the data chunk
// complete. On failure `error` says what is wrong, naming the file.
bool read_info(const std::string& path, Info& info, std::string& error);

// Appends interleaved frames to a new file; the sizes in the header are written by finish(). Every
// write is checked: after the first failure (a full disk) nothing more is written, and finish() makes
// the header tell the frames that did reach the file, so it stays a valid WAV file.
class Writer {
  public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { finish(); }

    bool open(const std::string& path, int channels, int rate);
    void write(const int16_t* samples, int64_t frames);
    bool finish(); // false if any write failed or the file could not be completed
    bool is_open() const { return file_ != nullptr; }
    // Empty while all is well, else what went wrong, naming the file and the reason. Kept after
    // finish() until the next open().
    const std::string& error() const { return error_; }

  private:
    void fail(int err);
    std::FILE* file_ = nullptr;
    std::string path_, error_;
    int channels_ = 0;
    int64_t frames_ = 0; // whole frames in the file
};

} // namespace rt::wav
