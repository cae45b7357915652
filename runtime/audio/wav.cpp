// Reading WAV headers and writing the mixer's recording.
#include "audio/wav.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/files.h"

namespace rt::wav {
namespace {

// Parses WAV headers and writes 16-bit PCM WAV files, handling the little-endian fields byte by
// byte so the host's byte order does not matter for them. read_info walks the chunks until it
// reaches the sample data and reports where that lies, without reading the samples. Writer goes
// the other way: open() puts down a 44-byte header with its sizes left at zero, write() appends
// frames and counts them, and finish() goes back to fill in the sizes. The first error a Writer
// meets is kept and stops further writing.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Lowest byte first: 3236, or 0x0CA4, is stored as A4 0C 00 00.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}
void put16(unsigned char* p, uint16_t v) { p[0] = v & 0xFF, p[1] = v >> 8; }

bool fail(std::string& error, const std::string& path, const std::string& why) {
    error = "sound file " + path + ": " + why;
    return false;
}

} // namespace

// `pos` follows the file offset by arithmetic, and each skip seeks to it absolutely, so it does
// not matter how much of a chunk was read. Channels and rate are stored as the fmt chunk is
// parsed, so `info` may be partly filled when this returns false.
bool read_info(const std::string& path, Info& info, std::string& error) {
    std::FILE* f = file_open(path, "rb");
    if (!f) return fail(error, path, std::string("cannot open (") + std::strerror(errno) + ")");
    std::fseek(f, 0, SEEK_END);
    const int64_t size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    unsigned char head[12];
    const bool riff = std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
                      std::memcmp(head + 8, "WAVE", 4) == 0;
    if (!riff) {
        std::fclose(f);
        return fail(error, path, "not a RIFF/WAVE file");
    }
    bool have_fmt = false;
    int format = 0, bits = 0, block = 0;
    int64_t pos = 12;
    while (true) {
        unsigned char ch[8];
        if (std::fread(ch, 1, 8, f) != 8) {
            std::fclose(f);
            return fail(error, path, have_fmt ? "truncated: no data chunk" : "truncated: no fmt chunk");
        }
        // Held in 64 bits, so adding a length near 4 GiB to pos cannot overflow the checks against
        // the file size.
        const int64_t len = le32(ch + 4);
        pos += 8;
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            // The length is checked against the file before anything is allocated for it.
            if (len < 16 || pos + len > size) {
                std::fclose(f);
                return fail(error, path, "bad fmt chunk");
            }
            std::vector<unsigned char> fmt(len);
            if (std::fread(fmt.data(), 1, len, f) != size_t(len)) {
                std::fclose(f);
                return fail(error, path, "bad fmt chunk");
            }
            format = le16(&fmt[0]);
            info.channels = le16(&fmt[2]);
            info.rate = int(le32(&fmt[4]));
            block = le16(&fmt[12]);
            bits = le16(&fmt[14]);
            // The extensible form keeps the real format tag in the first two bytes of its
            // sub-format field, at offset 24, hence the minimum of 26 bytes.
            if (format == 0xFFFE && len >= 26) format = le16(&fmt[24]); // extensible: sub-format tag
            have_fmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            std::fclose(f);
            if (!have_fmt) return fail(error, path, "data chunk before the fmt chunk");
            if (format != 1 || bits != 16) return fail(error, path, "not 16-bit PCM");
            if (info.channels != 1 && info.channels != 2) return fail(error, path, "not mono or stereo");
            // This also guarantees that block is 2 or 4, so the division below cannot be by zero.
            if (block != 2 * info.channels) return fail(error, path, "bad block alignment");
            if (pos + len > size)
                return fail(error, path,
                            "truncated: data chunk claims " + std::to_string(len) + " bytes, file holds " +
                                std::to_string(size - pos));
            info.data_offset = pos;
            // Rounds down to whole frames: 402 bytes of stereo give 100 frames, and the last 2
            // bytes are ignored.
            info.frames = len / block;
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes up 6.
        pos += len + (len & 1);
        // Seeking past the end of a file can succeed, so the size has to be compared explicitly.
        if (pos > size || std::fseek(f, pos, SEEK_SET) != 0) {
            std::fclose(f);
            return fail(error, path, "truncated chunk");
        }
    }
}

void Writer::fail(int err) {
    // Only the first failure is recorded; later ones are usually its consequences.
    if (error_.empty()) error_ = "cannot write the audio recording " + path_ + ": " + std::strerror(err);
}

bool Writer::open(const std::string& path, int channels, int rate) {
    // Completes any earlier recording first; this must come before path_ changes, because finish()
    // may still need the old path to trim that file.
    finish();
    path_ = path, error_.clear();
    file_ = file_open(path, "wb");
    if (!file_) {
        fail(errno);
        return false;
    }
    // Unbuffered, so what fwrite reports is what reached the file.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    channels_ = channels;
    frames_ = 0;
    // The two size fields, at offsets 4 and 40, stay zero until finish() knows the frame count.
    unsigned char h[44] = {};
    std::memcpy(h, "RIFF", 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, uint16_t(channels));
    put32(h + 24, uint32_t(rate));
    // Bytes per second: 48000 Hz in stereo gives 192000.
    put32(h + 28, uint32_t(rate * channels * 2));
    put16(h + 32, uint16_t(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    if (std::fwrite(h, 1, 44, file_) != 44) {
        fail(errno);
        std::fclose(file_);
        // With file_ null, later write() calls do nothing and finish() only reports the failure.
        file_ = nullptr;
        return false;
    }
    return true;
}

void Writer::write(const int16_t* samples, int64_t frames) {
    if (!file_ || !error_.empty()) return;
    // The element size is one whole frame, so the returned count leaves out a frame that was only
    // partly written.
    const size_t done = std::fwrite(samples, sizeof(int16_t) * channels_, size_t(frames), file_);
    frames_ += int64_t(done);
    if (done < size_t(frames)) fail(errno);
}

bool Writer::finish() {
    // Calling this again, as the destructor does, changes nothing and gives the same result.
    if (!file_) return error_.empty();
    // A frame cut in half by a full disk is dropped; the header then tells exactly the frames kept.
    const int64_t bytes = frames_ * channels_ * 2;
    const uint32_t data = uint32_t(bytes);
    unsigned char v[4];
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data. For 800 stereo frames the data is 3200 bytes and this field is 3236.
    put32(v, 36 + data);
    bool ok = std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(v, 1, 4, file_) == 4;
    put32(v, data);
    ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(v, 1, 4, file_) == 4;
    if (!ok) fail(errno);
    // Noted before closing, because the file is trimmed by its path only once the handle is
    // closed.
    const bool cut = !error_.empty();
    if (std::fclose(file_) != 0) fail(errno);
    file_ = nullptr;
    if (cut) {
        std::error_code ec; // best effort: the header already tells the frames kept
        std::filesystem::resize_file(utf8_path(path_), std::uintmax_t(44 + bytes), ec);
    }
    return error_.empty();
}

} // namespace rt::wav
