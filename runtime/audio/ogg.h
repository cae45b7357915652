// Ogg Vorbis music for the mixer: a file's layout and loop region, and a decoder that streams it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt::ogg {

struct Info {
    int channels = 0;       // 1 or 2
    int rate = 0;           // frames per second
    int64_t frames = 0;     // frames in the whole stream
    int64_t loop_start = 0; // the repeating body, from the comments LOOPSTART and LOOPEND;
    int64_t loop_end = 0;   // the whole file when it names none
};

// Opens `path` just long enough to read its layout. On failure `error` names the file and the fault.
bool read_info(const std::string& path, Info& info, std::string& error);

// Decodes one file in order from any frame; one per playing voice, opened only when it is heard.
class Decoder {
  public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool open(const std::string& path);
    // Fills up to `frames` interleaved 16-bit frames from the current position; 0 at the end or on a
    // fault that decoding cannot get past.
    int64_t read(int16_t* dest, int64_t frames, int channels);
    bool seek(int64_t frame);
    int64_t position() const { return position_; }

  private:
    struct File;
    std::unique_ptr<File> file_;
    int64_t position_ = 0;
};

} // namespace rt::ogg
