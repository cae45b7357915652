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

// Appends interleaved frames to a new file; the sizes in the header are written by finish().
class Writer {
  public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { finish(); }

    bool open(const std::string& path, int channels, int rate);
    void write(const int16_t* samples, int64_t frames);
    void finish();
    bool is_open() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int64_t frames_ = 0;
};

} // namespace rt::wav
